// Timers over the event loop's timer peers; every change of a setting restarts the count.
#include "toolkit/timer.h"

#include "platform/platform.h"
#include "toolkit/application.h"
#include "toolkit/errors.h"

namespace toolkit {

Timer::Timer(std::string name)
    : Component(std::move(name)),
      peer_(platform::current().loop().createTimer([this] { tick(); })) {}

Timer::~Timer() = default;

void Timer::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  update();
}

void Timer::setInterval(unsigned milliseconds) {
  if (milliseconds == interval_) return;
  interval_ = milliseconds;
  update();
}

void Timer::setOnTimer(NotifyEvent handler) {
  onTimer_ = std::move(handler);
  update();
}

void Timer::update() {
  peer_->stop();
  if (!enabled_ || interval_ == 0 || !onTimer_) return;
  if (!peer_->start(interval_)) throw OutOfResourcesError("Pas assez de timers disponibles");
}

void Timer::tick() {
  application().guard([this] {
    // A copy: the handler may replace itself.
    NotifyEvent handler = onTimer_;
    if (enabled_ && handler) handler(*this);
  });
}

}  // namespace toolkit
