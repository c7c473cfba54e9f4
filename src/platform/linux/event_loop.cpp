// Event loop on QApplication::exec, timers on QTimer with Qt::PreciseTimer; nothing else.
#include "platform/linux/event_loop.h"

#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <cstdint>
#include <memory>

namespace linuxqt {

namespace {

class QtTimerPeer : public platform::TimerPeer {
 public:
  explicit QtTimerPeer(std::function<void()> tick) : tick_(std::move(tick)) {
    // Coarse timers drift by up to 5 % on a 1 s interval.
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] { fire(); });
  }

  bool start(unsigned intervalMs) override {
    timer_.start(static_cast<int>(std::min<unsigned>(intervalMs, INT32_MAX)));
    return timer_.isActive();
  }
  void stop() override { timer_.stop(); }
  ~QtTimerPeer() override { *alive_ = false; }

 private:
  // A modal box opened by the tick runs a nested loop; a tick due meanwhile comes once after.
  void fire() {
    if (inTick_) {
      missed_ = true;
      return;
    }
    // The tick may destroy this timer; the token tells.
    const std::shared_ptr<bool> alive = alive_;
    inTick_ = true;
    do {
      missed_ = false;
      tick_();
      if (!*alive) return;
    } while (missed_ && timer_.isActive());
    inTick_ = false;
  }

  std::function<void()> tick_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  QTimer timer_;
  bool inTick_ = false;
  bool missed_ = false;
};

}  // namespace

void LinuxEventLoop::run() {
  // A quit asked for before the loop started (the form closed while it was made) ends it at once.
  if (quitRequested_) {
    quitRequested_ = false;
    return;
  }
  running_ = true;
  QApplication::exec();
  running_ = false;
  quitRequested_ = false;
}

void LinuxEventLoop::quit() {
  if (running_) {
    QCoreApplication::exit(0);
  } else {
    quitRequested_ = true;
  }
}

std::unique_ptr<platform::TimerPeer> LinuxEventLoop::createTimer(std::function<void()> tick) {
  return std::make_unique<QtTimerPeer>(std::move(tick));
}

}  // namespace linuxqt
