// The Win32 message loop's timers held to the timer peer contract, on the real clock.
#include "contract/timer_peer_contract.h"

#include <windows.h>

#include "platform/win32/event_loop.h"

namespace contract {

class Win32TimerBackend {
 public:
  platform::EventLoop& loop() { return loop_; }
  void dispatchFor(unsigned ms) {
    const ULONGLONG deadline = GetTickCount64() + ms;
    for (ULONGLONG now = GetTickCount64(); now < deadline; now = GetTickCount64()) {
      MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(deadline - now), QS_ALLINPUT);
      dispatchPending();
    }
  }
  void busyFor(unsigned ms) { Sleep(ms); }
  void dispatchPending() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  }

 private:
  win32::Win32EventLoop loop_;
};

INSTANTIATE_TYPED_TEST_SUITE_P(Win32Contract, TimerPeerContract, Win32TimerBackend);

}  // namespace contract
