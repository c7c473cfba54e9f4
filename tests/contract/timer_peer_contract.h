// What every backend's timer peer does as the system's timers do: plain periodic callbacks,
// missed intervals collapsed into one, a restart on every start. Whether a callback is entered
// again from a modal loop it runs is the backend's (the toolkit drops such a tick either way);
// after such a loop the ticks go on as scheduled. A traits type T gives the backend's loop
// and three ways of spending the loop thread's time on its clock:
//   struct T {
//     platform::EventLoop& loop();
//     void dispatchFor(unsigned ms);  // runs a (nested) loop that dispatches, for ms
//     void busyFor(unsigned ms);      // holds the thread for ms without dispatching
//     void dispatchPending();         // dispatches what is due now, and returns
//   };
// Real backends run on the real clock: the intervals leave wide margins for a loaded machine.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/event_loop.h"

namespace contract {

template <typename T>
class TimerPeerContract : public testing::Test {
 protected:
  std::unique_ptr<platform::TimerPeer> makeTimer(std::function<void()> tick) {
    return backend_.loop().createTimer(std::move(tick));
  }

  T backend_;
  int ticks_ = 0;
};

TYPED_TEST_SUITE_P(TimerPeerContract);

TYPED_TEST_P(TimerPeerContract, TicksEveryIntervalWhileTheLoopDispatches) {
  auto timer = this->makeTimer([this] { ++this->ticks_; });
  ASSERT_TRUE(timer->start(50));
  this->backend_.dispatchFor(330);
  EXPECT_GE(this->ticks_, 2);
  EXPECT_LE(this->ticks_, 6);
}

TYPED_TEST_P(TimerPeerContract, AStoppedTimerTicksNoMore) {
  auto timer = this->makeTimer([this] { ++this->ticks_; });
  ASSERT_TRUE(timer->start(30));
  this->backend_.dispatchFor(100);
  timer->stop();
  const int stopped = this->ticks_;
  EXPECT_GE(stopped, 1);
  this->backend_.dispatchFor(100);
  EXPECT_EQ(this->ticks_, stopped);
}

TYPED_TEST_P(TimerPeerContract, IntervalsMissedWhileBusyGiveOneTick) {
  auto timer = this->makeTimer([this] { ++this->ticks_; });
  ASSERT_TRUE(timer->start(100));
  this->backend_.busyFor(450);
  EXPECT_EQ(this->ticks_, 0) << "nothing runs while the thread is busy";
  this->backend_.dispatchPending();
  EXPECT_EQ(this->ticks_, 1);
}

TYPED_TEST_P(TimerPeerContract, StartingAgainRestartsTheCount) {
  auto timer = this->makeTimer([this] { ++this->ticks_; });
  ASSERT_TRUE(timer->start(400));
  this->backend_.dispatchFor(200);
  ASSERT_TRUE(timer->start(400));
  this->backend_.dispatchFor(250);
  EXPECT_EQ(this->ticks_, 0);
}

TYPED_TEST_P(TimerPeerContract, ACallbackMayDestroyItsOwnTimer) {
  std::unique_ptr<platform::TimerPeer> timer;
  timer = this->makeTimer([this, &timer] {
    ++this->ticks_;
    timer.reset();
  });
  ASSERT_TRUE(timer->start(20));
  this->backend_.dispatchFor(150);
  EXPECT_EQ(this->ticks_, 1);
  EXPECT_EQ(timer, nullptr);
}

TYPED_TEST_P(TimerPeerContract, AModalLoopInACallbackLeavesNoBurstOfTicksBehind) {
  int depth = 0;
  int after = 0;
  bool returned = false;
  auto timer = this->makeTimer([&] {
    if (returned) ++after;
    if (++depth == 1 && this->ticks_++ == 0) {
      this->backend_.dispatchFor(650);
      returned = true;
    }
    --depth;
  });
  ASSERT_TRUE(timer->start(200));
  this->backend_.dispatchFor(250);
  ASSERT_TRUE(returned);
  // The ticks due inside the modal loop were either delivered there or are gone: none comes at
  // once, the next is due 150 ms on.
  this->backend_.dispatchFor(50);
  EXPECT_EQ(after, 0);
}

REGISTER_TYPED_TEST_SUITE_P(TimerPeerContract, TicksEveryIntervalWhileTheLoopDispatches,
                            AStoppedTimerTicksNoMore, IntervalsMissedWhileBusyGiveOneTick,
                            StartingAgainRestartsTheCount, ACallbackMayDestroyItsOwnTimer,
                            AModalLoopInACallbackLeavesNoBurstOfTicksBehind);

}  // namespace contract
