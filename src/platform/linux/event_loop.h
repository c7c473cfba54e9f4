// The Qt event loop and precise timers.
#pragma once

#include "platform/event_loop.h"

namespace linuxqt {

class LinuxEventLoop : public platform::EventLoop {
 public:
  void run() override;
  void quit() override;
  std::unique_ptr<platform::TimerPeer> createTimer(std::function<void()> tick) override;

 private:
  bool running_ = false;
  bool quitRequested_ = false;
};

}  // namespace linuxqt
