// The thread's message loop, and timers on a message-only window of its own.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <memory>

#include "platform/event_loop.h"
#include "platform/win32/handles.h"

namespace win32 {

class Win32EventLoop : public platform::EventLoop {
 public:
  Win32EventLoop();
  ~Win32EventLoop() override;

  void run() override;
  void quit() override;
  std::unique_ptr<platform::TimerPeer> createTimer(std::function<void()> tick) override;
  void setIdleHandler(std::function<void()> idle) override { idle_ = std::move(idle); }
  // The system ends a Windows program through the session's end instead: never called.
  void setTerminationHandler(std::function<void()> terminate) override {
    terminate_ = std::move(terminate);
  }
  void leaveModalLoops() override;

  struct TimerState {
    std::function<void()> tick;
  };

 private:
  friend class Win32TimerPeer;
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
  void timerDue(UINT_PTR id);

  std::function<void()> idle_;
  std::function<void()> terminate_;
  UniqueWindow timerWindow_;
  std::map<UINT_PTR, TimerState*> timers_;
  UINT_PTR nextTimerId_ = 1;
  bool quitRequested_ = false;
};

}  // namespace win32
