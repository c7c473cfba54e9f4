// Timers over the event loop's plain periodic timer peers, with the tick rules kept here.
#include "toolkit/timer.h"

#include <exception>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "toolkit/application.h"
#include "toolkit/errors.h"

namespace toolkit {

namespace {

// The timers resting until a form is shown; each leaves the list when its rest ends or it goes.
std::vector<Timer*>& restingTimers() {
  static std::vector<Timer*> timers;
  return timers;
}

}  // namespace

Timer::Timer(std::string name)
    : Component(std::move(name)),
      peer_(platform::current().loop().createTimer([this] { tick(); })) {}

Timer::~Timer() {
  *alive_ = false;
  endRest();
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

void Timer::restUntilAFormIsShown() {
  if (resting_ || !enabled_ || interval_ == 0 || !onTimer_ || application().anyFormVisible())
    return;
  peer_->stop();
  resting_ = true;
  restingTimers().push_back(this);
}

void Timer::formShown() {
  // Taken first: a timer that cannot start again throws, and the others still wake.
  const std::vector<Timer*> waking = std::exchange(restingTimers(), {});
  std::exception_ptr failure;
  for (Timer* timer : waking) {
    timer->resting_ = false;
    try {
      timer->update();
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
  }
  if (failure) std::rethrow_exception(failure);
}

void Timer::endRest() {
  if (!resting_) return;
  resting_ = false;
  std::erase(restingTimers(), this);
}

void Timer::update() {
  endRest();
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
