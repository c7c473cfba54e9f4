#include "interruption.h"

#include <signal.h>
#include <string.h>
#include <time.h>

#include <string>

namespace effect {

namespace {

sigset_t endingSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&signals, signal);
  return signals;
}

}  // namespace

Interrupted::Interrupted(int signal)
    : std::runtime_error(std::string("stopped by SIG") + sigabbrev_np(signal)), signal_(signal) {}

Interruption::Interruption() {
  const sigset_t signals = endingSignals();
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  watcher_ = std::jthread([this](std::stop_token stop) { watch(stop); });
}

Interruption::~Interruption() {
  watcher_.request_stop();
  watcher_.join();
}

void Interruption::check() const {
  std::lock_guard hold(lock_);
  if (signal_ != 0) throw Interrupted(signal_);
}

void Interruption::sleepFor(std::chrono::milliseconds duration) const {
  std::unique_lock hold(lock_);
  if (signalled_.wait_for(hold, duration, [this] { return signal_ != 0; })) {
    throw Interrupted(signal_);
  }
}

// Polls with a timeout so that the destructor can end the thread without a signal of its own.
void Interruption::watch(std::stop_token stop) {
  const sigset_t signals = endingSignals();
  const timespec poll{0, 100'000'000};
  while (!stop.stop_requested()) {
    const int signal = sigtimedwait(&signals, nullptr, &poll);
    if (signal <= 0) continue;
    std::lock_guard hold(lock_);
    if (signal_ == 0) signal_ = signal;
    signalled_.notify_all();
  }
}

}  // namespace effect
