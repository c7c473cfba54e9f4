// The menu commands as the user reaches them: the tray's pop-up menu and the window's menu bar.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "program_fixture.h"

namespace {

// Tells which menu a caption is looked up in: "&Restart Windows" stands in both, so a caption
// alone would not identify an item.
enum class Where { PopUp, MenuBar };

// The name labels the case in test names and failure messages, while the caption, ampersand
// included, is what finds the item in the menu.
struct ItemCase {
  const char* name;
  Where where;
  const char* caption;
};

// Googletest finds this overload through the argument's type and prints the short name; without
// it, a failure would show the raw bytes of the struct.
void PrintTo(const ItemCase& c, std::ostream* out) {
  *out << c.name;
}

class MenuCommands : public ProgramFixture {
 protected:
  // The form started, its window shown or left hidden.
  TForm1& startWindow(bool shown) {
    TForm1& f = start();
    if (shown) f.show();
    return f;
  }

  // As the user does: the pop-up menu opened from the tray, or the window's menu bar.
  void choose(Where where, const std::string& caption) {
    if (where == Where::PopUp) {
      fake.windows.form().listener->nativeTrayCallback(platform::kTrayRightButtonDown);
      fake.windows.popupMenu().choose(caption);
    } else {
      form->handle();
      fake.windows.menuBar().choose(caption);
    }
  }
  void choose(const ItemCase& item) { choose(item.where, item.caption); }

  bool ended() const { return application->terminated(); }
  // A setting as the close wrote it.
  std::optional<std::int32_t> stored(const char* name) const {
    // Gives nullopt for a value that is absent, is not a DWORD or is not four bytes long. A
    // comparison such as stored("CPUShow") == 0 therefore holds only when the close really wrote a
    // zero. The bytes are copied with memcpy because the data buffer is not an int32 object.
    const auto* value =
        fake.reg.value(platform::kHkeyLocalMachine, "Software\\Corvane Software\\Tavorix", name);
    if (value == nullptr || value->type != platform::kRegDword || value->data.size() != 4) {
      return std::nullopt;
    }
    std::int32_t bits = 0;
    std::memcpy(&bits, value->data.data(), 4);
    return bits;
  }
  bool windowShown() { return fake.windows.form().visible; }
};

// "&Maximize" ---------------------------------------------------------------------------------

TEST_F(MenuCommands, MaximizeShowsAHiddenWindowAtItsPlace) {
  TForm1& f = startWindow(false);
  // Set while the window is still hidden, so the position check below shows that the place reached
  // the peer and survived the showing.
  f.setLeft(40);
  choose(Where::PopUp, "&Maximize");
  EXPECT_TRUE(f.visible());
  EXPECT_TRUE(windowShown());
  EXPECT_EQ(fake.windows.form().position.x, 40);
  EXPECT_FALSE(ended());
}

TEST_F(MenuCommands, MaximizeBringsAShownWindowToTheFrontAgain) {
  TForm1& f = startWindow(true);
  // Showing the window at the start has already counted, so the test compares with this figure and
  // expects exactly one more.
  const int shownBefore = fake.windows.form().showCount;
  choose(Where::PopUp, "&Maximize");
  EXPECT_TRUE(f.visible());
  EXPECT_TRUE(windowShown());
  // The peer is told to show again, which brings the window to the front.
  EXPECT_EQ(fake.windows.form().showCount, shownBefore + 1);
}

TEST_F(MenuCommands, MaximizeIsGreyedWhileMonitoringIsOff) {
  TForm1& f = startWindow(false);
  // Monitoring is on after the start, so choosing the item once switches it off; a second choice
  // would switch it back on.
  choose(Where::PopUp, "&Enabled");
  choose(Where::PopUp, "&Maximize");
  EXPECT_FALSE(f.visible());
  EXPECT_FALSE(windowShown());
  // Called all the same (by code), it leaves the window hidden.
  f.AgrandirClick(f.Agrandir);
  EXPECT_FALSE(windowShown());
}

// "&Optimize" ---------------------------------------------------------------------------------

class OptimizeFromThePopUp : public MenuCommands, public ::testing::WithParamInterface<bool> {};

TEST_P(OptimizeFromThePopUp, RunsAPassOfRam1AndLeavesTheWindowAsItWas) {
  TForm1& f = startWindow(GetParam());
  // Three different amounts, so that the committed peak tells which field the pass took: 3 for the
  // pop-up item, not 5 or 7.
  f.RAM1.setValue(3);
  f.RAM2.setValue(5);
  f.RAM4.setValue(7);
  std::string titleDuringPass;
  // Runs at commits inside the pass, the only moment the test can look in while choose() has not
  // yet returned. The empty check keeps the first title seen.
  fake.watchedVm.onCommit = [&] {
    if (titleDuringPass.empty()) titleDuringPass = application->title();
  };
  choose(Where::PopUp, "&Optimize");
  // The 3 MiB are split into 65536 blocks of 48 bytes, each behind a 4-byte header: 65536 * 52 =
  // 3,407,872 bytes. The upper bound allows two more units for the partly used ends.
  const std::uint64_t blocks = 3 * kMiB + 65536 * 4;
  EXPECT_GE(fake.vm.peakCommittedBytes(), blocks);
  EXPECT_LE(fake.vm.peakCommittedBytes(), blocks + 2 * platform::VirtualMemory::kUnit);
  EXPECT_EQ(titleDuringPass, "Optimizing...");
  EXPECT_EQ(windowShown(), GetParam());
  EXPECT_EQ(f.visible(), GetParam());
  EXPECT_EQ(f.caption(), kMainFormCaption);
  // Left for the next status tick to rewrite.
  EXPECT_EQ(application->title(), "Optimizing...");
  // The status tick falls due at exactly 1000 on the fake clock. One short of it, the title of the
  // pass must still stand, and the last step replaces it.
  fake.advance(999);
  EXPECT_EQ(application->title(), "Optimizing...");
  fake.advance(1);
  EXPECT_EQ(application->title(), "Tavorix = 183 Mo");
  EXPECT_TRUE(fake.windows.messageBoxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Window, OptimizeFromThePopUp, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Shown" : "Hidden"; });

// "E&xit" and "&Exit" -------------------------------------------------------------------------

struct ExitCase {
  ItemCase item;
  bool shown;
};

void PrintTo(const ExitCase& c, std::ostream* out) {
  *out << c.item.name << (c.shown ? ", window shown" : ", window hidden");
}

class ExitItems : public MenuCommands, public ::testing::WithParamInterface<ExitCase> {};

// Each way out must do the whole close: write the settings, stop both timers and take the icon out
// of the tray, with no message shown.
TEST_P(ExitItems, CloseTheFormAsTheCloseButtonDoes) {
  TForm1& f = startWindow(GetParam().shown);
  // Values set just before the exit, so finding them in the registry proves that the close wrote
  // them. The amount in RAM1 is kept under the name "Optimize", and an unchecked CPUShow is kept
  // as 0.
  f.RAM1.setValue(7);
  f.CPUShow.setChecked(false);
  choose(GetParam().item);
  EXPECT_TRUE(ended());
  EXPECT_EQ(stored("Optimize"), 7);
  EXPECT_EQ(stored("CPUShow"), 0);
  EXPECT_FALSE(f.Timer1.enabled());
  EXPECT_FALSE(f.Timer2.enabled());
  EXPECT_FALSE(fake.trayArea.present());
  // The last tray call must be the removal; an update after it could bring the icon back.
  EXPECT_EQ(fake.trayArea.calls.back().op, platform::TrayOp::Delete);
  EXPECT_TRUE(fake.windows.messageBoxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Items, ExitItems,
                         ::testing::Values(ExitCase{{"Quit", Where::PopUp, "E&xit"}, false},
                                           ExitCase{{"Quit", Where::PopUp, "E&xit"}, true},
                                           ExitCase{{"Exit1", Where::MenuBar, "&Exit"}, false},
                                           ExitCase{{"Exit1", Where::MenuBar, "&Exit"}, true}),
                         [](const auto& info) {
                           // "Quit" and "Exit1" each occur twice, and googletest refuses duplicate
                           // names within a suite, so the window's state is appended, as in
                           // QuitHidden and QuitShown.
                           return std::string(info.param.item.name) +
                                  (info.param.shown ? "Shown" : "Hidden");
                         });

TEST_F(MenuCommands, ExitWorksWhileMonitoringIsOff) {
  startWindow(false);
  choose(Where::PopUp, "&Enabled");
  choose(Where::PopUp, "E&xit");
  EXPECT_TRUE(ended());
  EXPECT_FALSE(fake.trayArea.present());
}

// "&Restart Windows" --------------------------------------------------------------------------

class RestartItems : public MenuCommands, public ::testing::WithParamInterface<ItemCase> {};

TEST_P(RestartItems, NoLeavesEverythingAsItWas) {
  TForm1& f = startWindow(false);
  // A title unlike the starting one, so that the caption check below shows the question takes the
  // current title. No answer is scripted in this test, and the fake's own reply then counts as No.
  application->setTitle("Tavorix = 183 Mo");
  choose(GetParam());
  ASSERT_EQ(fake.windows.questions.size(), 1u);
  EXPECT_EQ(fake.windows.questions[0].question, "Restart the computer now?");
  EXPECT_EQ(fake.windows.questions[0].caption, "Tavorix = 183 Mo");
  EXPECT_TRUE(fake.shellCalls.restarts.empty());
  EXPECT_TRUE(fake.windows.messageBoxes.empty());
  EXPECT_FALSE(ended());
  EXPECT_FALSE(f.visible());
}

TEST_P(RestartItems, YesAsksTheSystemOnceToRebootAndRestartPrograms) {
  startWindow(false);
  // Starts at a value the list could not have here: if the question were never asked, 99 would
  // remain and the check for 0 would fail. A 0 proves that the question came before the request.
  std::size_t restartsWhileAsking = 99;
  fake.windows.answerQuestion = [&](const fake::FakeWindowing::QuestionRecord&) {
    restartsWhileAsking = fake.shellCalls.restarts.size();
    return true;
  };
  choose(GetParam());
  EXPECT_EQ(restartsWhileAsking, 0u);
  ASSERT_EQ(fake.shellCalls.restarts.size(), 1u);
  EXPECT_EQ(fake.shellCalls.restarts[0].flags, 0x42u);
  EXPECT_EQ(fake.shellCalls.restarts[0].reason, 0u);
  EXPECT_TRUE(fake.windows.messageBoxes.empty());
  EXPECT_FALSE(ended());
}

TEST_P(RestartItems, ARefusalAtOnceIsShownAndNothingElseChanges) {
  TForm1& f = startWindow(true);
  fake.windows.answerQuestion = [](const auto&) { return true; };
  // The failure text has no full stop and the box shows one, so the stop is added on the way to
  // the user.
  fake.shellCalls.restartFailure.set("cannot restart: the shutdown privilege is not held");
  choose(GetParam());
  ASSERT_EQ(fake.windows.messageBoxes.size(), 1u);
  EXPECT_EQ(fake.windows.messageBoxes[0].text,
            "cannot restart: the shutdown privilege is not held.");
  EXPECT_EQ(fake.windows.messageBoxes[0].caption, "Tavorix");
  EXPECT_EQ(fake.windows.messageBoxes[0].icon, platform::MessageIcon::Stop);
  EXPECT_FALSE(ended());
  EXPECT_TRUE(f.visible());
  EXPECT_TRUE(fake.trayArea.present());
}

INSTANTIATE_TEST_SUITE_P(Items, RestartItems,
                         ::testing::Values(ItemCase{"RestartWindows1", Where::PopUp,
                                                    "&Restart Windows"},
                                           ItemCase{"RW", Where::MenuBar, "&Restart Windows"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Here the request itself succeeds and the refusal arrives afterwards, outside any menu choice,
// yet it must reach the user in the same kind of box.
TEST_F(MenuCommands, ALaterRefusalIsShownWhenItComes) {
  startWindow(false);
  fake.windows.answerQuestion = [](const auto&) { return true; };
  choose(Where::PopUp, "&Restart Windows");
  EXPECT_TRUE(fake.windows.messageBoxes.empty());
  // Time goes by while the system asks the user; the program goes on meanwhile.
  fake.advance(3000);
  // Changed between the request and the refusal: the caption of the box must be the title at the
  // time of the refusal, not one remembered from the request.
  application->setTitle("Tavorix = 180 Mo");
  // This text already ends in a full stop, and the box must not show a second one.
  fake.shellCalls.refuseRestart("cannot restart: Interactive authentication required.");
  ASSERT_EQ(fake.windows.messageBoxes.size(), 1u);
  EXPECT_EQ(fake.windows.messageBoxes[0].text,
            "cannot restart: Interactive authentication required.");
  EXPECT_EQ(fake.windows.messageBoxes[0].caption, "Tavorix = 180 Mo");
  // Still one: a refusal must not lead to another request.
  EXPECT_EQ(fake.shellCalls.restarts.size(), 1u);
  EXPECT_FALSE(ended());
  EXPECT_TRUE(fake.trayArea.present());
}

TEST_F(MenuCommands, TheRestartItemsStayAvailableWhileMonitoringIsOff) {
  startWindow(false);
  choose(Where::PopUp, "&Enabled");
  choose(Where::PopUp, "&Restart Windows");
  choose(Where::MenuBar, "&Restart Windows");
  // One question from each menu, so neither item was greyed along with "&Maximize".
  EXPECT_EQ(fake.windows.questions.size(), 2u);
}

}  // namespace
