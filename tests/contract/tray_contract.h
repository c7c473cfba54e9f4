// What every backend's notification area answers as the shell does. A traits type T gives the
// backend's windowing and tray, with no icon added yet, and the pipeline its requests go through:
//   struct T { platform::Windowing& windowing(); platform::Tray& tray();
//              platform::common::TrayArea& area(); };
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "idle_form_listener.h"
#include "platform/common/tray_area.h"
#include "platform/tray.h"
#include "platform/windowing.h"

namespace contract {

template <typename T>
class TrayContract : public testing::Test {
 protected:
  void SetUp() override {
    platform::FormSpec description;
    description.name = "Form1";
    description.clientWidth = 100;
    description.clientHeight = 80;
    form_ = backend_.windowing().createForm(description, listener_);
    // One value for each of the 16 x 16 = 256 pixels; the count must follow the size.
    platform::Image image{16, 16, std::vector<std::uint32_t>(256, 0xFF00FF00)};
    icon_ = backend_.windowing().createIcon(image);
  }
  void TearDown() override {
    // Whatever a case left in the notification area goes with it.
    if (form_) {
      // Deleting an id that was never added just returns false, which is ignored. A case that uses
      // an id above 3 needs a higher bound here.
      for (std::uint32_t id = 1; id <= 3; ++id) notify(platform::TrayOp::Delete, id);
    }
  }

  platform::TrayIconRecord record(std::uint32_t id, const std::string& tip = "Tavorix") {
    platform::TrayIconRecord r;
    r.cbSize = sizeof r;
    r.hWnd = form_->handle();
    r.uID = id;
    // The flags say which fields count. A case that wants a partial change narrows them
    // afterwards.
    r.uFlags = platform::kTrayFlagMessage | platform::kTrayFlagIcon | platform::kTrayFlagTip;
    r.uCallbackMessage = 0x0464;
    r.hIcon = icon_->handle();
    // Copies at most one byte less than the array holds, so a long tip is cut and the last byte is
    // left alone.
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
  // Handed to the form on creation, so it is declared before form_ and destroyed after it. For the
  // same reason backend_ comes first and goes last.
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
  // Both ids belong to the same window, so an icon under id 1 must not answer for id 2.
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
  // A null icon must not matter while the icon flag is off; the backend has to go by the flags and
  // not by the handle.
  tipOnly.hIcon = nullptr;
  EXPECT_TRUE(this->notify(TrayOp::Modify, tipOnly));
}

TYPED_TEST_P(TrayContract, ATipWithoutItsTerminatingZeroIsRefused) {
  using platform::TrayOp;
  platform::TrayIconRecord unterminated = this->record(1);
  // Fills the whole array, last byte included, so no zero is left to end the text.
  std::memset(unterminated.szTip, 'x', sizeof unterminated.szTip);
  EXPECT_FALSE(this->notify(TrayOp::Add, unterminated));
  // The refused add must leave nothing behind, or this one would fail as a repeated id.
  ASSERT_TRUE(this->notify(TrayOp::Add, 1));
  EXPECT_FALSE(this->notify(TrayOp::Modify, unterminated));
  // A record that sets no tip is not read for one.
  unterminated.uFlags = platform::kTrayFlagIcon;
  EXPECT_TRUE(this->notify(TrayOp::Modify, unterminated));
}

TYPED_TEST_P(TrayContract, AWindowThatIsGoneGetsNoIcon) {
  // Built while the form still exists, because record asks it for the handle. The icon stays
  // alive, so the window alone is the reason for the refusal.
  const platform::TrayIconRecord orphan = this->record(1);
  this->form_.reset();
  EXPECT_FALSE(this->notify(platform::TrayOp::Add, orphan));
}

// The status tick sets the icon and tip every second; the system is asked only for what changed,
// and is always asked to add, remove, or change an icon it may not hold. A request the check
// refuses never reaches the system; one the system refused leaves nothing known of the icon.
TYPED_TEST_P(TrayContract, OnlyWhatChangesReachesTheSystem) {
  using platform::TrayOp;
  struct Passed {
    TrayOp op;
    std::uint32_t parts;
    bool operator==(const Passed&) const = default;
  };
  std::vector<Passed> passed;
  this->backend_.area().onSent = [&passed](TrayOp op, const platform::TrayIconRecord& sent) {
    passed.push_back({op, sent.uFlags});
  };
  platform::Image other{16, 16, std::vector<std::uint32_t>(256, 0xFFFF0000)};
  std::unique_ptr<platform::IconPeer> otherIcon = this->backend_.windowing().createIcon(other);
  platform::TrayIconRecord newIcon = this->record(1);
  newIcon.hIcon = otherIcon->handle();
  platform::TrayIconRecord newMessage = this->record(1);
  newMessage.uCallbackMessage = 0x0465;
  constexpr std::uint32_t kAll =
      platform::kTrayFlagMessage | platform::kTrayFlagIcon | platform::kTrayFlagTip;
  constexpr std::uint32_t kNothing = 0;
  struct Step {
    const char* what;
    TrayOp op;
    platform::TrayIconRecord request;
    bool accepted;
    std::uint32_t parts;  // what of the request reaches the system; nothing for none
  };
  platform::TrayIconRecord unterminated = this->record(1, "Tavorix 13 Mo");
  std::memset(unterminated.szTip, 'x', sizeof unterminated.szTip);
  const Step steps[] = {
      {"a change of an icon never added", TrayOp::Modify, this->record(1), false, kAll},
      {"the add", TrayOp::Add, this->record(1), true, kAll},
      {"the same again", TrayOp::Modify, this->record(1), true, kNothing},
      {"an unterminated tip", TrayOp::Modify, unterminated, false, kNothing},
      {"a new tip", TrayOp::Modify, this->record(1, "Tavorix 12 Mo"), true, platform::kTrayFlagTip},
      {"that tip again", TrayOp::Modify, this->record(1, "Tavorix 12 Mo"), true, kNothing},
      {"the first tip back", TrayOp::Modify, this->record(1), true, platform::kTrayFlagTip},
      {"a new icon", TrayOp::Modify, newIcon, true, platform::kTrayFlagIcon},
      {"a new message", TrayOp::Modify, newMessage, true,
       platform::kTrayFlagMessage | platform::kTrayFlagIcon},
      {"the removal", TrayOp::Delete, this->record(1), true, kAll},
      {"the same change once removed", TrayOp::Modify, this->record(1), false, kAll},
      {"the add again", TrayOp::Add, this->record(1), true, kAll},
      {"the same after the new add", TrayOp::Modify, this->record(1), true, kNothing},
      {"a second add of the same icon", TrayOp::Add, this->record(1), false, kAll},
      {"the same after the refused add", TrayOp::Modify, this->record(1), true, kAll},
      {"the same once more", TrayOp::Modify, this->record(1), true, kNothing},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    passed.clear();
    EXPECT_EQ(this->notify(step.op, step.request), step.accepted);
    const std::vector<Passed> expected =
        step.parts == kNothing ? std::vector<Passed>{} : std::vector<Passed>{{step.op, step.parts}};
    EXPECT_EQ(passed, expected);
  }
  this->backend_.area().onSent = nullptr;
}

REGISTER_TYPED_TEST_SUITE_P(TrayContract, AnIconIsAddedChangedAndRemovedOnce,
                            IconsAreKeyedOnWindowAndId, AChangeNeedNotRepeatWhatItLeavesAlone,
                            ATipWithoutItsTerminatingZeroIsRefused, AWindowThatIsGoneGetsNoIcon,
                            OnlyWhatChangesReachesTheSystem);

}  // namespace contract
