// A timer: setting the enabled state or the interval to a new value restarts the count; a disabled
// timer, an interval of 0 or no handler gives no ticks.
#pragma once

#include <memory>

#include "platform/event_loop.h"
#include "toolkit/component.h"

namespace toolkit {

class Timer : public Component {
 public:
  explicit Timer(std::string name);
  ~Timer() override;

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

  bool enabled_ = true;
  unsigned interval_ = 1000;
  NotifyEvent onTimer_;
  std::unique_ptr<platform::TimerPeer> peer_;
};

}  // namespace toolkit
