// The tray request pipeline with a system that refuses when told to: what a refusal leaves known
// of the icon decides what the next request sends.
#include "platform/common/tray_area.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

namespace {

using platform::TrayOp;

constexpr std::uint32_t kAll =
    platform::kTrayFlagMessage | platform::kTrayFlagIcon | platform::kTrayFlagTip;

int windowTag = 0;
int iconTag = 0;

platform::TrayIconRecord record(const char* tip) {
  platform::TrayIconRecord made;
  made.cbSize = sizeof made;
  made.hWnd = &windowTag;
  made.uID = 1;
  made.uFlags = kAll;
  made.uCallbackMessage = 0x0464;
  made.hIcon = &iconTag;
  std::strncpy(made.szTip, tip, sizeof made.szTip - 1);
  return made;
}

struct Sent {
  TrayOp op;
  std::uint32_t parts;
  bool operator==(const Sent&) const = default;
};

class TrayAreaRefusals : public testing::Test {
 protected:
  std::vector<Sent> sent;
  bool refuseNext = false;
  platform::common::TrayArea area{[](platform::NativeHandle) { return true; },
                                  [this](TrayOp op, const platform::TrayIconRecord& request) {
                                    sent.push_back({op, request.uFlags});
                                    return !std::exchange(refuseNext, false);
                                  }};
};

TEST_F(TrayAreaRefusals, TheChangeAfterARefusedOneGoesWholeEvenWhereItRepeatsWhatWasSent) {
  ASSERT_TRUE(area.notify(TrayOp::Add, record("Tavorix 20 Mo")));
  refuseNext = true;
  EXPECT_FALSE(area.notify(TrayOp::Modify, record("Tavorix 19 Mo")));
  sent.clear();
  // The icon and message are as the add sent them, yet the system may have lost the icon.
  EXPECT_TRUE(area.notify(TrayOp::Modify, record("Tavorix 19 Mo")));
  EXPECT_EQ(sent, (std::vector<Sent>{{TrayOp::Modify, kAll}}));
  sent.clear();
  EXPECT_TRUE(area.notify(TrayOp::Modify, record("Tavorix 19 Mo")));
  EXPECT_TRUE(sent.empty()) << "known again once the system took it";
}

}  // namespace
