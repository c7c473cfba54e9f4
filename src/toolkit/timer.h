// A timer: setting the enabled state or the interval to a new value restarts the count; a disabled
// timer, an interval of 0 or no handler gives no ticks. The tick rules, for every backend:
// - intervals that ran out while the thread was busy give one tick once it is free again (the
//   system timer's own coalescing, held to by the timer peer's contract);
// - the handler is never entered again while it runs: a tick that falls due inside a modal loop
//   run by the handler itself is dropped;
// - a tick's error is shown after the handler has returned, so every timer, this one included,
//   ticks on while the error box is open.
#pragma once

#include <memory>

#include "platform/event_loop.h"
#include "toolkit/component.h"

namespace toolkit {

class Timer : public Component {
 public:
  explicit Timer(std::string name);
  ~Timer() override;
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  bool enabled() const { return enabled_; }
  // Throws OutOfResourcesError ("Pas assez de timers disponibles") when the system has no timer.
  void setEnabled(bool enabled);

  unsigned interval() const { return interval_; }
  void setInterval(unsigned milliseconds);

  // Setting the handler restarts the count as well.
  void setOnTimer(NotifyEvent handler);

 private:
  void update();
  void tick();

  bool inHandler_ = false;
  // Tells a handler's caller whether the handler destroyed its own timer.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  bool enabled_ = true;
  unsigned interval_ = 1000;
  NotifyEvent onTimer_;
  std::unique_ptr<platform::TimerPeer> peer_;
};

}  // namespace toolkit
