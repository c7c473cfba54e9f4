// The fake notification area held to the tray contract.
#include "contract/tray_contract.h"

#include "platform/fake/fake_platform.h"

namespace contract {

struct FakeTrayBackend {
  platform::Windowing& windowing() { return fake.windowing(); }
  platform::Tray& tray() { return fake.tray(); }
  platform::common::TrayArea& area() { return fake.trayArea.area(); }
  fake::FakePlatform fake;
};

INSTANTIATE_TYPED_TEST_SUITE_P(FakeContract, TrayContract, FakeTrayBackend);

}  // namespace contract
