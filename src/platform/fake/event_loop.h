// Fake event loop: a virtual clock that tests move forward; due timers fire in a fixed order.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "platform/event_loop.h"

namespace fake {

class FakeEventLoop : public platform::EventLoop {
 public:
  // run() works through the queued steps, then returns once quit() was called; running out of
  // steps before that is a test error (a real loop would wait forever).
  void run() override;
  void quit() override;
  std::unique_ptr<platform::TimerPeer> createTimer(std::function<void()> tick) override;
  // Runs after each queued step and after each callback of an advance that is not nested in
  // another callback (a modal loop), as a real loop's idle time comes between dispatches.
  void setIdleHandler(std::function<void()> idle) override { idle_ = std::move(idle); }
  // The idle processing now, as when the loop has nothing left to dispatch.
  void idle() {
    if (idle_) idle_();
  }

  void setTerminationHandler(std::function<void()> terminate) override {
    terminate_ = std::move(terminate);
  }
  // Records the call: a fake modal loop returns when its scripted callback does.
  void leaveModalLoops() override { ++modalLoopsLeft; }
  int modalLoopsLeft = 0;
  // The system asks the program to end, as a termination signal does.
  void signalTermination() {
    if (terminate_) {
      terminate_();
    } else {
      quit();
    }
  }

  void queueStep(std::function<void()> step) { steps_.push_back(std::move(step)); }
  bool quitRequested() const { return quitRequested_; }

  // Moves the virtual clock forward while dispatching, as the loop or a modal loop does: every
  // callback that falls due on the way runs, in order of due time, and timers due at the same
  // moment in the order they were created. Called from a callback, it nests as a modal loop.
  void advance(std::uint64_t milliseconds);
  // Moves the virtual clock forward without dispatching, as a busy thread does; the intervals
  // that run out meanwhile give one callback at the next dispatch.
  void elapse(std::uint64_t milliseconds) { now_ += milliseconds; }
  std::uint64_t now() const { return now_; }

  // Timers that may run at once; starting one more fails, as a system out of timers does.
  void setTimerLimit(std::size_t limit) { timerLimit_ = limit; }
  std::size_t timerLimit() const { return timerLimit_; }
  std::size_t runningTimers() const;

  struct TimerState {
    std::function<void()> tick;
    bool running = false;
    unsigned interval = 0;
    std::uint64_t due = 0;
    std::uint64_t order = 0;
  };

 private:
  std::deque<std::function<void()>> steps_;
  std::function<void()> idle_;
  std::function<void()> terminate_;
  int depth_ = 0;
  bool quitRequested_ = false;
  std::uint64_t now_ = 0;
  std::uint64_t nextOrder_ = 0;
  std::size_t timerLimit_ = 1000;
  std::vector<std::shared_ptr<TimerState>> timers_;
};

}  // namespace fake
