// What every backend's notification area answers as the shell does. A traits type T gives the
// backend's windowing and tray, with no icon added yet:
//   struct T { platform::Windowing& windowing(); platform::Tray& tray(); };
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "platform/tray.h"
#include "platform/windowing.h"

namespace contract {

class IdleFormListener : public platform::FormListener {
 public:
  void nativeCloseRequested() override {}
  bool nativeQueryEndSession() override { return true; }
  void nativeMoved(platform::Point) override {}
  void nativeTrayCallback(std::uint32_t) override {}
  void nativeTrayRecreated() override {}
};

template <typename T>
class TrayContract : public testing::Test {
 protected:
  void SetUp() override {
    platform::FormSpec description;
    description.name = "Form1";
    description.clientWidth = 100;
    description.clientHeight = 80;
    form_ = backend_.windowing().createForm(description, listener_);
    platform::Image image{16, 16, std::vector<std::uint32_t>(256, 0xFF00FF00)};
    icon_ = backend_.windowing().createIcon(image);
  }
  void TearDown() override {
    // Whatever a case left in the notification area goes with it.
    if (form_) {
      for (std::uint32_t id = 1; id <= 3; ++id) notify(platform::TrayOp::Delete, id);
    }
  }

  platform::TrayIconRecord record(std::uint32_t id, const std::string& tip = "Tavorix") {
    platform::TrayIconRecord r;
    r.cbSize = sizeof r;
    r.hWnd = form_->handle();
    r.uID = id;
    r.uFlags = platform::kTrayFlagMessage | platform::kTrayFlagIcon | platform::kTrayFlagTip;
    r.uCallbackMessage = 0x0464;
    r.hIcon = icon_->handle();
    std::strncpy(r.szTip, tip.c_str(), sizeof r.szTip - 1);
    return r;
  }
  bool notify(platform::TrayOp op, std::uint32_t id) {
    return backend_.tray().notify(op, record(id));
  }
  bool notify(platform::TrayOp op, const platform::TrayIconRecord& r) {
    return backend_.tray().notify(op, r);
  }

  T backend_;
  IdleFormListener listener_;
  std::unique_ptr<platform::FormPeer> form_;
  std::unique_ptr<platform::IconPeer> icon_;
};

TYPED_TEST_SUITE_P(TrayContract);

TYPED_TEST_P(TrayContract, AnIconIsAddedChangedAndRemovedOnce) {
  using platform::TrayOp;
  EXPECT_TRUE(this->notify(TrayOp::Add, 1));
  EXPECT_FALSE(this->notify(TrayOp::Add, 1)) << "the same id twice";
  EXPECT_TRUE(this->notify(TrayOp::Modify, this->record(1, "Tavorix 12 Mo")));
  EXPECT_TRUE(this->notify(TrayOp::Delete, 1));
  EXPECT_FALSE(this->notify(TrayOp::Delete, 1)) << "removed twice";
  EXPECT_FALSE(this->notify(TrayOp::Modify, 1)) << "changed after its removal";
}

TYPED_TEST_P(TrayContract, IconsAreKeyedOnWindowAndId) {
  using platform::TrayOp;
  ASSERT_TRUE(this->notify(TrayOp::Add, 1));
  EXPECT_FALSE(this->notify(TrayOp::Modify, 2)) << "an id never added";
  EXPECT_FALSE(this->notify(TrayOp::Delete, 2)) << "an id never added";
  EXPECT_TRUE(this->notify(TrayOp::Add, 2));
  EXPECT_TRUE(this->notify(TrayOp::Delete, 1));
  EXPECT_TRUE(this->notify(TrayOp::Modify, 2)) << "the other icon stays";
}

TYPED_TEST_P(TrayContract, AChangeNeedNotRepeatWhatItLeavesAlone) {
  using platform::TrayOp;
  ASSERT_TRUE(this->notify(TrayOp::Add, 1));
  platform::TrayIconRecord tipOnly = this->record(1, "Tavorix Disabled");
  tipOnly.uFlags = platform::kTrayFlagTip;
  tipOnly.hIcon = nullptr;
  EXPECT_TRUE(this->notify(TrayOp::Modify, tipOnly));
}

TYPED_TEST_P(TrayContract, ATipWithoutItsTerminatingZeroIsRefused) {
  using platform::TrayOp;
  platform::TrayIconRecord unterminated = this->record(1);
  std::memset(unterminated.szTip, 'x', sizeof unterminated.szTip);
  EXPECT_FALSE(this->notify(TrayOp::Add, unterminated));
  ASSERT_TRUE(this->notify(TrayOp::Add, 1));
  EXPECT_FALSE(this->notify(TrayOp::Modify, unterminated));
  // A record that sets no tip is not read for one.
  unterminated.uFlags = platform::kTrayFlagIcon;
  EXPECT_TRUE(this->notify(TrayOp::Modify, unterminated));
}

TYPED_TEST_P(TrayContract, AWindowThatIsGoneGetsNoIcon) {
  const platform::TrayIconRecord orphan = this->record(1);
  this->form_.reset();
  EXPECT_FALSE(this->notify(platform::TrayOp::Add, orphan));
}

REGISTER_TYPED_TEST_SUITE_P(TrayContract, AnIconIsAddedChangedAndRemovedOnce,
                            IconsAreKeyedOnWindowAndId, AChangeNeedNotRepeatWhatItLeavesAlone,
                            ATipWithoutItsTerminatingZeroIsRefused, AWindowThatIsGoneGetsNoIcon);

}  // namespace contract
