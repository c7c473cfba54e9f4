// The event loop and its timers. No call here throws unless its comment says so.
#pragma once

#include <functional>
#include <memory>

namespace platform {

class TimerPeer {
 public:
  virtual ~TimerPeer() = default;
  // Begins a full interval of at least 1 ms; an earlier count is dropped. False when the system
  // has no timer left. An interval of 0 means something else to each system and is never asked
  // for (the fake throws std::logic_error).
  virtual bool start(unsigned intervalMs) = 0;
  virtual void stop() = 0;
};

class EventLoop {
 public:
  virtual ~EventLoop() = default;
  // Dispatches events until quit() is called. Throws what a callback let escape (the toolkit's
  // entries let nothing escape).
  virtual void run() = 0;
  virtual void quit() = 0;
  // A plain periodic callback on the loop's thread, run whenever the loop or a modal loop inside
  // any callback (this one's included) dispatches after the interval ran out; the intervals that
  // ran out while the thread was busy give one callback. Re-entry is the caller's rule.
  virtual std::unique_ptr<TimerPeer> createTimer(std::function<void()> tick) = 0;
  // Runs each time the loop has dispatched what was waiting and is about to wait again (not in
  // modal loops). An empty function removes it.
  virtual void setIdleHandler(std::function<void()> idle) = 0;
  // Runs when the system asks the program to end (a termination signal), on the loop's thread,
  // from whatever loop is dispatching then, modal ones included. Without one the loop is quit.
  // An empty function removes it.
  virtual void setTerminationHandler(std::function<void()> terminate) = 0;
  // Ends every modal loop open now (message boxes, questions, menus): each returns as if it had
  // been dismissed (OK, No, nothing chosen). Returns at once; the loops end as the calls nested
  // in them unwind.
  virtual void leaveModalLoops() = 0;
};

}  // namespace platform
