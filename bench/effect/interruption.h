// SIGINT, SIGTERM and SIGHUP are taken by a thread of their own and end the run at its next wait,
// so that it ends through its owners' destructors (the swap area turned off, its file and the
// group removed) and never where the signal happened to strike.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace effect {

class Interrupted : public std::runtime_error {
 public:
  explicit Interrupted(int signal);
  int signal() const { return signal_; }

 private:
  int signal_;
};

class Interruption {
 public:
  // Blocks the signals in this thread and so in every thread and child it starts afterwards:
  // make it first, before any other thread.
  Interruption();
  ~Interruption();
  Interruption(const Interruption&) = delete;
  Interruption& operator=(const Interruption&) = delete;

  // Throws Interrupted once one of the signals has come.
  void check() const;
  // Waits, and throws Interrupted as soon as one of the signals comes.
  void sleepFor(std::chrono::milliseconds duration) const;

 private:
  void watch(std::stop_token stop);

  mutable std::mutex lock_;
  mutable std::condition_variable signalled_;
  int signal_ = 0;
  std::jthread watcher_;
};

}  // namespace effect
