// The Qt event loop and precise timers.
#pragma once

#include <functional>

#include "platform/event_loop.h"

namespace linuxqt {

class LinuxEventLoop : public platform::EventLoop {
 public:
  void run() override;
  void quit() override;
  std::unique_ptr<platform::TimerPeer> createTimer(std::function<void()> tick) override;
  void setIdleHandler(std::function<void()> idle) override { idle_ = std::move(idle); }
  void setTerminationHandler(std::function<void()> terminate) override {
    terminate_ = std::move(terminate);
  }
  void leaveModalLoops() override;
  // A termination signal arrived: the handler runs, or the loop is quit.
  void terminationRequested();

 private:
  std::function<void()> idle_;
  std::function<void()> terminate_;
  bool running_ = false;
  bool quitRequested_ = false;
};

}  // namespace linuxqt
