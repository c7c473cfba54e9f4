// Timers over the event loop's plain periodic timer peers, with the tick rules kept here.
#include "toolkit/timer.h"

#include "platform/platform.h"
#include "toolkit/application.h"
#include "toolkit/errors.h"

namespace toolkit {

Timer::Timer(std::string name)
    : Component(std::move(name)),
      peer_(platform::current().loop().createTimer([this] { tick(); })) {}

Timer::~Timer() {
  *alive_ = false;
}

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
  if (inHandler_) return;
  // A copy: the handler may replace itself.
  NotifyEvent handler = onTimer_;
  if (!enabled_ || !handler) return;
  const std::shared_ptr<bool> alive = alive_;
  Application& owner = application();
  inHandler_ = true;
  try {
    handler(*this);
  } catch (...) {
    if (*alive) inHandler_ = false;
    owner.showCurrentException(&Application::showTickException);
    return;
  }
  if (*alive) inHandler_ = false;
}

}  // namespace toolkit
