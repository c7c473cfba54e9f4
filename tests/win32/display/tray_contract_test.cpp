// The shell's notification area under Wine held to the tray contract (needs a display).
#include "contract/tray_contract.h"

#include "platform/win32/event_loop.h"
#include "platform/win32/tray.h"
#include "platform/win32/windowing.h"

namespace contract {

struct Win32TrayBackend {
  platform::Windowing& windowing() { return windowing_; }
  platform::Tray& tray() { return tray_; }
  platform::common::TrayArea& area() { return tray_.area(); }
  win32::Win32EventLoop loop_;
  win32::Win32Windowing windowing_;
  win32::Win32Tray tray_;
};

INSTANTIATE_TYPED_TEST_SUITE_P(Win32Contract, TrayContract, Win32TrayBackend);

}  // namespace contract
