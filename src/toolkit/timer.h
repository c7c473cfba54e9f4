// A timer: setting the enabled state or the interval to a new value restarts the count; a disabled
// timer, an interval of 0 or no handler gives no ticks. The tick rules, for every backend:
// - intervals that ran out while the thread was busy give one tick once it is free again (the
//   system timer's own coalescing, held to by the timer peer's contract);
// - the handler is never entered again while it runs: a tick that falls due inside a modal loop
//   run by the handler itself is dropped;
// - a tick's error is shown after the handler has returned, so every timer, this one included,
//   ticks on while the error box is open; an error whose text an open box already shows goes to
//   the diagnostic output instead (Application::showTickException).
// A timer whose ticks serve only what a visible form shows may rest while no form is visible:
// its system timer stops, so that it wakes nothing, until a form is shown.
#pragma once

#include <memory>

#include "platform/event_loop.h"
#include "toolkit/component.h"

namespace toolkit {

class Form;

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

  // For a handler whose further ticks have nothing to do until a form is visible: while no form
  // is, the system timer stops until one is shown, which begins a full interval. enabled() and
  // interval() stay as they are; setting either, or the handler, restarts the count as ever.
  void restUntilAFormIsShown();

 private:
  friend class Form;
  // Called by a form being shown: every resting timer begins a full interval.
  static void formShown();
  void update();
  void tick();
  void endRest();

  bool inHandler_ = false;
  bool resting_ = false;
  // Tells a handler's caller whether the handler destroyed its own timer.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  bool enabled_ = true;
  unsigned interval_ = 1000;
  NotifyEvent onTimer_;
  std::unique_ptr<platform::TimerPeer> peer_;
};

}  // namespace toolkit
