// The event loop and its timers.
#pragma once

#include <functional>
#include <memory>

namespace platform {

class TimerPeer {
 public:
  virtual ~TimerPeer() = default;
  // Begins a full interval; an earlier count is dropped. False when the system has no timer left.
  virtual bool start(unsigned intervalMs) = 0;
  virtual void stop() = 0;
};

class EventLoop {
 public:
  virtual ~EventLoop() = default;
  // Dispatches events until quit() is called.
  virtual void run() = 0;
  virtual void quit() = 0;
  // The tick runs on the event loop's thread, once per due interval, never nested in itself.
  virtual std::unique_ptr<TimerPeer> createTimer(std::function<void()> tick) = 0;
};

}  // namespace platform
