// The keyboard rules the toolkit keeps for every backend: the tab sequence, Alt and a marked
// letter, what counts as leaving a field, and a paste into a field of limited length.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/fake/fake_platform.h"
#include "toolkit/application.h"
#include "toolkit/button.h"
#include "toolkit/check_box.h"
#include "toolkit/form.h"
#include "toolkit/label.h"
#include "toolkit/mnemonic.h"
#include "toolkit/panel.h"
#include "toolkit/spin_edit.h"

namespace {

using ::testing::ElementsAre;

// Two panels made in an order their tab orders contradict, as the stored layout has them.
class KeyboardForm : public toolkit::Form {
 public:
  // Tab orders count among the children of one parent, so both panels can use 0 and 1. Upper (0)
  // comes before Lower (1), which gives Go, Amount, Regularly, Alarm, Hide and then Show,
  // Interval. The captions of the two check boxes spell the same word but mark different letters,
  // F and R, so that a test can tell the marked letter from the first one.
  explicit KeyboardForm(toolkit::Application& application) : Form(application, "KeyboardForm") {
    lower.setTabOrder(1);
    upper.setTabOrder(0);
    hider.setTabOrder(3);
    hider.setCaption("&Hide");
    amount.setTabOrder(1);
    amount.setMinValue(1);
    // The upper bound that the tests of leaving a field rely on: a typed 75 becomes 16 once the
    // field is left.
    amount.setMaxValue(16);
    amount.setText("10");
    regularly.setTabOrder(2);
    regularly.setCaption("&Free ");
    alarm.setTabOrder(2);  // the same order as `regularly`: the layout's order decides
    alarm.setCaption("F&ree");
    go.setTabOrder(0);
    go.setCaption("&Optimize");
    interval.setMaxLength(2);
    interval.setTabOrder(1);
    interval.setText("5");
    cpuShow.setTabOrder(0);
    cpuShow.setCaption("&Show CPU usage");
  }

  toolkit::Label author{*this, nullptr, "Author"};
  toolkit::Panel lower{*this, nullptr, "Lower"};
  toolkit::Panel upper{*this, nullptr, "Upper"};
  toolkit::Button hider{*this, &upper, "Hide"};
  toolkit::SpinEdit amount{*this, &upper, "Amount"};
  toolkit::CheckBox regularly{*this, &upper, "Regularly"};
  toolkit::CheckBox alarm{*this, &upper, "Alarm"};
  toolkit::Label unit{*this, &upper, "Unit"};
  toolkit::Button go{*this, &upper, "Go"};
  toolkit::SpinEdit interval{*this, &lower, "Interval"};
  toolkit::CheckBox cpuShow{*this, &lower, "Show"};
};

// Public: the case tables act on it as the user would.
class KeyboardTest : public ::testing::Test {
 public:
  // Makes the window at once, because peer() only looks controls up and does not create them.
  // Every button and check box then gets a handler that records its name, so a test can see which
  // control was pressed and in what order.
  KeyboardTest() {
    form.handle();
    for (toolkit::CheckBox* box : {&form.regularly, &form.alarm, &form.cpuShow}) {
      box->onClick = [this](toolkit::Component& sender) { pressed.push_back(sender.name()); };
    }
    for (toolkit::Button* button : {&form.hider, &form.go}) {
      button->onClick = [this](toolkit::Component& sender) { pressed.push_back(sender.name()); };
    }
  }

  fake::FakeControl& peer(const toolkit::Control& control) {
    return machine.windows.control(control.name());
  }
  // The name of the control with the focus, or "(none)".
  std::string focused() const {
    const fake::FakeControl* focus = machine.windows.focus();
    return focus != nullptr ? focus->state.name : "(none)";
  }
  std::vector<std::string> names(const std::vector<toolkit::Control*>& controls) const {
    std::vector<std::string> result;
    for (const toolkit::Control* control : controls) result.push_back(control->name());
    return result;
  }

  // A pop-up menu has to be given a listener, but these tests only care what the menu does to the
  // focus, so a choice is ignored.
  struct IgnoredMenu : platform::MenuListener {
    void nativeItemChosen(int) override {}
  };

  fake::FakePlatform machine;
  toolkit::Application application{machine};
  KeyboardForm& form = application.createForm<KeyboardForm>();
  IgnoredMenu menuListener;
  std::vector<std::string> pressed;
};

TEST_F(KeyboardTest, TheTabSequenceFollowsTheTabOrdersParentByParentNotTheLayout) {
  // Panels and labels are no stops themselves; a panel only places its children in the sequence.
  EXPECT_THAT(names(form.tabSequence()),
              ElementsAre("Go", "Amount", "Regularly", "Alarm", "Hide", "Show", "Interval"));
}

TEST_F(KeyboardTest, ShowingTheWindowFocusesTheFirstReachableStopAndHidingItKeepsItsPlace) {
  // Go is first in the sequence, so with it disabled the focus has to fall on Amount.
  form.go.setEnabled(false);
  form.show();
  EXPECT_EQ(focused(), "Amount");
  // The click moves the focus, which gives the form a place to remember other than its first stop.
  peer(form.regularly).userClick();
  form.hide();
  EXPECT_EQ(focused(), "(none)");
  form.show();
  EXPECT_EQ(focused(), "Regularly");
}

TEST_F(KeyboardTest, TabAndShiftTabMoveRoundTheSequenceOverWhatCannotTakeTheFocus) {
  form.show();
  form.alarm.setVisible(false);
  form.interval.setEnabled(false);
  std::vector<std::string> forward;
  // Without Alarm and Interval five stops are left, so five Tabs starting from Go come round to Go
  // again.
  for (int i = 0; i < 5; ++i) {
    machine.windows.focus()->userKey(platform::Key::Tab);
    forward.push_back(focused());
  }
  EXPECT_THAT(forward, ElementsAre("Amount", "Regularly", "Hide", "Show", "Go"));
  std::vector<std::string> backward;
  for (int i = 0; i < 3; ++i) {
    machine.windows.focus()->userKey(platform::Key::BackTab);
    backward.push_back(focused());
  }
  EXPECT_THAT(backward, ElementsAre("Show", "Hide", "Regularly"));
  // A panel greyed takes what sits on it out of the sequence.
  form.lower.setEnabled(false);
  // Hide is the last stop of the upper panel. Show is still enabled itself, but its panel is not,
  // so the sequence wraps round to Go.
  peer(form.hider).userKey(platform::Key::Tab);
  EXPECT_EQ(focused(), "Go");
}

// One Alt key press and its expected effect. The focus is part of it because the controls differ:
// a check box takes the focus when its letter is pressed, while a button is pressed and leaves it
// where it was.
struct MnemonicCase {
  const char* what;
  char32_t key;
  const char* pressed;  // "" when nothing takes the key
  const char* focusAfter;
};

void PrintTo(const MnemonicCase& c, std::ostream* os) {
  *os << c.what;
}

class MnemonicTest : public KeyboardTest, public ::testing::WithParamInterface<MnemonicCase> {};

TEST_P(MnemonicTest, AltAndAMarkedLetterPressesThatControl) {
  form.show();
  peer(form.amount).userType("");  // the focus in a field, as after typing an amount
  const bool taken = machine.windows.form().userAltKey(GetParam().key);
  // An empty name in the case means that the form must report the key as not taken.
  EXPECT_EQ(taken, *GetParam().pressed != '\0');
  if (taken) {
    EXPECT_THAT(pressed, ElementsAre(GetParam().pressed));
  } else {
    EXPECT_THAT(pressed, ElementsAre());
  }
  EXPECT_EQ(focused(), GetParam().focusAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, MnemonicTest,
    ::testing::Values(MnemonicCase{"a button is pressed where the focus is", U'o', "Go", "Amount"},
                      MnemonicCase{"capital and small letters alike", U'H', "Hide", "Amount"},
                      MnemonicCase{"a check box takes the focus", U'f', "Regularly", "Regularly"},
                      MnemonicCase{"the marked letter, not the first", U'r', "Alarm", "Alarm"},
                      MnemonicCase{"on another panel", U's', "Show", "Show"},
                      MnemonicCase{"a letter nobody marks goes to the menu bar", U'q', "",
                                   "Amount"},
                      MnemonicCase{"an unmarked letter of a caption", U'p', "", "Amount"}));

TEST_F(KeyboardTest, AGreyedOrHiddenControlTakesNoMnemonicAndTheNextMarkIsNotLookedFor) {
  form.show();
  // Hide is blocked by its own state and Show by that of its panel, so both ways of being
  // unavailable are covered.
  form.hider.setEnabled(false);
  form.lower.setVisible(false);
  EXPECT_FALSE(machine.windows.form().userAltKey(U'h'));
  EXPECT_FALSE(machine.windows.form().userAltKey(U's'));
  EXPECT_THAT(pressed, ElementsAre());
}

TEST_F(KeyboardTest, AnEscapedAmpersandAndALetterBeyondAsciiAreReadFromTheCaption) {
  form.show();
  // The doubled ampersand is a literal one and marks nothing, so Q is refused and the single
  // ampersand before N counts.
  form.hider.setCaption("Save &&Quit &Now");
  form.go.setCaption("&\xC3\xA9t\xC3\xA9");  // "&été"
  EXPECT_FALSE(machine.windows.form().userAltKey(U'q'));
  EXPECT_TRUE(machine.windows.form().userAltKey(U'n'));
  // The caption marks a small é, two bytes in UTF-8, and the key is the capital É. A match needs
  // the caption decoded to whole characters and the case ignored beyond ASCII.
  EXPECT_TRUE(machine.windows.form().userAltKey(U'\u00C9'));
  EXPECT_THAT(pressed, ElementsAre("Hide", "Go"));
}

// Keys fold as Latin-1 letters do: the division sign between the small letters, and ß and ÿ,
// which have no capital in Latin-1, stay as they are.
TEST(MnemonicFold, SmallLettersFoldToTheirCapitalsAndNothingElseMoves) {
  const std::pair<char32_t, char32_t> folds[] = {
      {U'a', U'A'},           {U'z', U'Z'},           {U'Q', U'Q'},
      {U'7', U'7'},           {U'\u00E0', U'\u00C0'}, {U'\u00E9', U'\u00C9'},
      {U'\u00FE', U'\u00DE'}, {U'\u00F7', U'\u00F7'}, {U'\u00D7', U'\u00D7'},
      {U'\u00DF', U'\u00DF'}, {U'\u00FF', U'\u00FF'}, {U'\u0153', U'\u0153'},
  };
  for (const auto& [key, folded] : folds) {
    EXPECT_EQ(static_cast<std::uint32_t>(toolkit::foldKey(key)), static_cast<std::uint32_t>(folded))
        << "key U+" << std::hex << static_cast<std::uint32_t>(key);
  }
}

// A way for the user or the program to draw attention away from the Amount field, with the text
// expected afterwards: 16 if the field counts as left and is clamped, 75 if it keeps what was
// typed.
struct LeaveCase {
  const char* what;
  std::function<void(KeyboardTest&)> away;
  const char* textAfter;
};

void PrintTo(const LeaveCase& c, std::ostream* os) {
  *os << c.what;
}

class LeavingTest : public KeyboardTest, public ::testing::WithParamInterface<LeaveCase> {};

// Typed above the bound of 16, the number stays as typed until the field is left.
TEST_P(LeavingTest, OnlyMovingToAnotherControlOfTheFormLeavesAField) {
  form.show();
  fake::FakeControl& field = peer(form.amount);
  // The field starts with 10, so it is emptied first to hold just the typed number.
  field.userSetText("");
  field.userType("75");
  GetParam().away(*this);
  EXPECT_EQ(form.amount.text(), GetParam().textAfter);
  EXPECT_EQ(field.state.text, GetParam().textAfter);
}

// The first three ways put the focus on another control of the form, so 75 is clamped to 16. In
// the others the focus stays, or goes to something that is no control of the form, and the
// unfinished number must survive.
INSTANTIATE_TEST_SUITE_P(
    Ways, LeavingTest,
    ::testing::Values(
        LeaveCase{"Tab", [](KeyboardTest& t) { t.peer(t.form.amount).userKey(platform::Key::Tab); },
                  "16"},
        LeaveCase{"a click on a button", [](KeyboardTest& t) { t.peer(t.form.hider).userClick(); },
                  "16"},
        LeaveCase{"a check box's mnemonic",
                  [](KeyboardTest& t) { t.machine.windows.form().userAltKey(U'f'); }, "16"},
        LeaveCase{"a button's mnemonic keeps the focus",
                  [](KeyboardTest& t) { t.machine.windows.form().userAltKey(U'h'); }, "75"},
        LeaveCase{
            "an error box (a timer's, say)",
            [](KeyboardTest& t) { t.application.showException(std::runtime_error("Tick failed")); },
            "75"},
        LeaveCase{"a pop-up menu",
                  [](KeyboardTest& t) {
                    t.machine.windows.createPopupMenu({}, t.menuListener)->popup({5, 5});
                  },
                  "75"},
        LeaveCase{"hiding the window", [](KeyboardTest& t) { t.form.hide(); }, "75"}));

TEST_F(KeyboardTest, AFieldLeftAfterAnErrorBoxClosedIsClampedThen) {
  form.show();
  fake::FakeControl& field = peer(form.amount);
  field.userSetText("");
  field.userType("75");
  application.showException(std::runtime_error("Tick failed"));
  // The focus is back in the field once the box has closed, so the Tab below is a real departure
  // and clamps the number.
  EXPECT_EQ(focused(), "Amount");
  field.userKey(platform::Key::Tab);
  EXPECT_EQ(form.amount.text(), "16");
}

// The text in the field, the text pasted into it, the limit, and the result. A limit of 0 means
// that there is none.
struct PasteCase {
  const char* before;
  const char* clipboard;
  int maxLength;
  const char* after;
};

void PrintTo(const PasteCase& c, std::ostream* os) {
  *os << "[" << c.before << "] + [" << c.clipboard << "] max " << c.maxLength;
}

class PasteTest : public KeyboardTest, public ::testing::WithParamInterface<PasteCase> {};

TEST_P(PasteTest, APasteIsCutToTheRoomTheMaximumLengthLeaves) {
  int changes = 0;
  form.interval.onChange = [&](toolkit::Component&) { ++changes; };
  form.interval.setMaxLength(GetParam().maxLength);
  fake::FakeControl& field = peer(form.interval);
  // The starting text is not cut to the limit, which lets one case begin with three characters
  // where two are allowed.
  field.userSetText(GetParam().before);
  // Putting in the starting text may have run the change handler, so counting begins again for the
  // paste alone.
  changes = 0;
  field.userPaste(GetParam().clipboard);
  EXPECT_EQ(form.interval.text(), GetParam().after);
  EXPECT_EQ(field.state.text, GetParam().after);
  // A paste that alters the text runs the handler once, however many characters it adds; one that
  // finds no room does not run it.
  EXPECT_EQ(changes, std::string(GetParam().after) == GetParam().before ? 0 : 1);
}

// With 5 in the field and a limit of 2 there is room for one character, so 67 gives 56. A field
// already over its limit has no room but loses nothing. The limit counts characters, not bytes: 1é
// fits into 2 although it takes three bytes. That literal is split because the hex escape would
// otherwise swallow the digit 2 after it.
INSTANTIATE_TEST_SUITE_P(Pastes, PasteTest,
                         ::testing::Values(PasteCase{"", "123", 2, "12"},
                                           PasteCase{"5", "67", 2, "56"},
                                           PasteCase{"12", "3", 2, "12"},
                                           PasteCase{"123", "4", 2, "123"},
                                           PasteCase{"",
                                                     "1\xC3\xA9"
                                                     "2",
                                                     2, "1\xC3\xA9"},
                                           PasteCase{"1", "23456", 0, "123456"}));

}  // namespace
