// The Qt event loop and precise timers.
#pragma once

#include <functional>

#include "platform/event_loop.h"

namespace linuxqt {

// Runs Qt's event loop, calls the idle handler before each wait and makes timers; a quit asked for
// outside a run ends the next one at once.
class LinuxEventLoop : public platform::EventLoop {
 public:
  void run() override;
  void quit() override;
  std::unique_ptr<platform::TimerPeer> createTimer(std::function<void()> tick) override;
  void setIdleHandler(std::function<void()> idle) override { idle_ = std::move(idle); }

 private:
  std::function<void()> idle_;
  bool running_ = false;
  bool quitRequested_ = false;
};

}  // namespace linuxqt
