// Fake event loop: virtual time, scripted steps; no real waiting.
#include "platform/fake/event_loop.h"

#include <algorithm>
#include <stdexcept>

namespace fake {

namespace {

class FakeTimerPeer : public platform::TimerPeer {
 public:
  FakeTimerPeer(std::shared_ptr<FakeEventLoop::TimerState> state, const FakeEventLoop& loop)
      : state_(std::move(state)), loop_(loop) {}
  ~FakeTimerPeer() override { state_->running = false; }

  bool start(unsigned intervalMs) override {
    if (intervalMs == 0) throw std::logic_error("fake timer: started with an interval of 0");
    if (!state_->running && loop_.runningTimers() >= loop_.timerLimit()) return false;
    state_->running = true;
    state_->interval = intervalMs;
    state_->due = loop_.now() + intervalMs;
    return true;
  }
  void stop() override { state_->running = false; }

 private:
  std::shared_ptr<FakeEventLoop::TimerState> state_;
  const FakeEventLoop& loop_;
};

}  // namespace

void FakeEventLoop::run() {
  quitRequested_ = false;
  while (!quitRequested_) {
    if (steps_.empty()) throw std::logic_error("fake event loop: no step left and no quit");
    auto step = std::move(steps_.front());
    steps_.pop_front();
    step();
    idle();
  }
}

void FakeEventLoop::quit() {
  quitRequested_ = true;
}

std::unique_ptr<platform::TimerPeer> FakeEventLoop::createTimer(std::function<void()> tick) {
  auto state = std::make_shared<TimerState>();
  state->tick = std::move(tick);
  state->order = nextOrder_++;
  timers_.push_back(state);
  return std::make_unique<FakeTimerPeer>(state, *this);
}

std::size_t FakeEventLoop::runningTimers() const {
  return static_cast<std::size_t>(
      std::count_if(timers_.begin(), timers_.end(), [](const auto& t) { return t->running; }));
}

void FakeEventLoop::advance(std::uint64_t milliseconds) {
  const std::uint64_t target = now_ + milliseconds;
  for (;;) {
    std::erase_if(timers_, [](const auto& t) { return t.use_count() == 1; });
    std::shared_ptr<TimerState> next;
    for (const auto& t : timers_) {
      if (!t->running || t->interval == 0 || t->due > target) continue;
      if (!next || t->due < next->due || (t->due == next->due && t->order < next->order)) next = t;
    }
    if (!next) break;
    // Late after a busy spell: the clock stays where it is.
    now_ = std::max(now_, next->due);
    // The missed intervals collapse into this one callback, as the system's timers do.
    next->due += next->interval;
    if (next->due <= now_) next->due = now_ + next->interval;
    {
      struct Nested {
        int& depth;
        explicit Nested(int& d) : depth(++d) {}
        ~Nested() { --depth; }
      } nested(depth_);
      next->tick();
    }
    if (depth_ == 0) idle();
  }
  // A modal loop inside a callback may have moved the clock past the target.
  now_ = std::max(now_, target);
}

}  // namespace fake
