// The Qt notification area held to the tray contract, on Qt's offscreen platform.
#include "contract/tray_contract.h"

#include "platform/linux/tray.h"
#include "platform/linux/windowing.h"
#include "qt_test_application.h"

namespace contract {

struct LinuxTrayBackend {
  LinuxTrayBackend() { qtApplication(); }
  platform::Windowing& windowing() { return windowing_; }
  platform::Tray& tray() { return tray_; }
  platform::common::TrayArea& area() { return tray_.area(); }
  linuxqt::LinuxWindowing windowing_;
  linuxqt::LinuxTray tray_{windowing_};
};

INSTANTIATE_TYPED_TEST_SUITE_P(LinuxContract, TrayContract, LinuxTrayBackend);

}  // namespace contract
