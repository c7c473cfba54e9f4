// The fake event loop's timers held to the timer peer contract, on its virtual clock.
#include "contract/timer_peer_contract.h"

#include "platform/fake/event_loop.h"

namespace contract {

class FakeTimerBackend {
 public:
  platform::EventLoop& loop() { return loop_; }
  void dispatchFor(unsigned ms) { loop_.advance(ms); }
  void busyFor(unsigned ms) { loop_.elapse(ms); }
  void dispatchPending() { loop_.advance(0); }

 private:
  fake::FakeEventLoop loop_;
};

INSTANTIATE_TYPED_TEST_SUITE_P(FakeContract, TimerPeerContract, FakeTimerBackend);

}  // namespace contract
