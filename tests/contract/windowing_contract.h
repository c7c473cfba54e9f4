// The keyboard rules of a form, held on every backend: the backends report what the user did
// (Tab, Alt and a key, typing, a paste, where the focus went) and the toolkit decides the tab
// sequence, the mnemonic's target, when a field is left and how much of a paste goes in. A
// traits type T gives the backend's platform and acts on the focused control as the user does:
//   struct T {
//     platform::Platform& platform();
//     void settle();                          // lets the backend deliver what is pending
//     platform::NativeHandle focus();         // the peer handle of the focused control, or null
//     void pressTab(bool shift);              // Tab (Shift+Tab) in the focused control
//     void pressAlt(char32_t key);            // Alt and the key in the focused control
//     void type(const std::string& text);     // characters typed into the focused control
//     void paste(const std::string& text);    // a paste at the end of the focused field's text
//     void closeNextBox();                    // the next message box, once open, gets its OK
//     void closeNextMenu();                   // the next pop-up menu, once open, is dismissed
//   };
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "toolkit/application.h"
#include "toolkit/button.h"
#include "toolkit/check_box.h"
#include "toolkit/form.h"
#include "toolkit/label.h"
#include "toolkit/panel.h"
#include "toolkit/spin_edit.h"

namespace contract {

// Two panels made in the order their tab orders contradict, and controls on each made out of
// their tab order, as a stored layout has them. Tab goes: Amount, Regularly, Hide, Interval, Show.
class KeyboardForm : public toolkit::Form {
 public:
  explicit KeyboardForm(toolkit::Application& application) : Form(application, "KeyboardForm") {
    setClientSize(240, 150);
    lower.setBounds({0, 80, 240, 70});
    lower.setTabOrder(1);
    upper.setBounds({0, 0, 240, 80});
    upper.setTabOrder(0);
    hider.setBounds({8, 8, 70, 24});
    hider.setCaption("&Hide");
    hider.setTabOrder(2);
    amount.setBounds({90, 8, 60, 22});
    amount.setMinValue(1);
    amount.setMaxValue(16);
    amount.setText("10");
    amount.setTabOrder(0);
    regularly.setBounds({8, 44, 120, 20});
    regularly.setCaption("F&ree ");
    regularly.setTabOrder(1);
    unit.setBounds({160, 10, 40, 16});
    unit.setCaption("MB");
    cpuShow.setBounds({8, 8, 140, 20});
    cpuShow.setCaption("&Show CPU usage");
    cpuShow.setTabOrder(1);
    interval.setBounds({160, 8, 50, 22});
    interval.setMaxLength(2);
    interval.setTabOrder(0);
  }

  toolkit::Panel lower{*this, nullptr, "Lower"};
  toolkit::Panel upper{*this, nullptr, "Upper"};
  toolkit::Button hider{*this, &upper, "Hide"};
  toolkit::SpinEdit amount{*this, &upper, "Amount"};
  toolkit::CheckBox regularly{*this, &upper, "Regularly"};
  toolkit::Label unit{*this, &upper, "Unit"};
  toolkit::CheckBox cpuShow{*this, &lower, "Show"};
  toolkit::SpinEdit interval{*this, &lower, "Interval"};
};

template <typename T>
class WindowingContract : public testing::Test {
 protected:
  WindowingContract() {
    const auto record = [this](toolkit::Component& sender) { pressed_.push_back(sender.name()); };
    form_.hider.onClick = record;
    form_.regularly.onClick = record;
    form_.cpuShow.onClick = record;
  }
  void show() {
    form_.show();
    backend_.settle();
  }
  // The name of the control with the focus, or "(none)".
  std::string focused() {
    backend_.settle();
    const toolkit::Control* control = form_.controlAt(backend_.focus());
    return control != nullptr ? control->name() : "(none)";
  }
  // Tab pressed `count` times, the control with the focus after each.
  std::vector<std::string> tabs(int count, bool shift) {
    std::vector<std::string> visited;
    for (int i = 0; i < count; ++i) {
      backend_.pressTab(shift);
      visited.push_back(focused());
    }
    return visited;
  }
  // An amount above the field's bound typed into it, as the user types it.
  void typeIntoAmount(const std::string& typed) {
    form_.amount.setFocus();
    backend_.settle();
    ASSERT_EQ(focused(), "Amount");
    form_.amount.setText("");
    backend_.type(typed);
    ASSERT_EQ(form_.amount.text(), typed);
  }

  // The backend is the current platform while the case runs.
  struct Installed {
    explicit Installed(platform::Platform& platform) { platform::install(&platform); }
    ~Installed() { platform::install(nullptr); }
  };

  T backend_;
  Installed installed_{backend_.platform()};
  std::unique_ptr<toolkit::Application> application_ =
      std::make_unique<toolkit::Application>(backend_.platform());
  KeyboardForm& form_ = application_->createForm<KeyboardForm>();
  std::vector<std::string> pressed_;
};

TYPED_TEST_SUITE_P(WindowingContract);

TYPED_TEST_P(WindowingContract, ShowingFocusesTheFirstStopAndTabGoesRoundTheTabOrders) {
  this->show();
  EXPECT_EQ(this->focused(), "Amount");
  EXPECT_EQ(this->tabs(5, false),
            (std::vector<std::string>{"Regularly", "Hide", "Interval", "Show", "Amount"}));
  EXPECT_EQ(this->tabs(2, true), (std::vector<std::string>{"Show", "Interval"}));
}

TYPED_TEST_P(WindowingContract, TabPassesOverWhatCannotTakeTheFocus) {
  struct Case {
    const char* what;
    toolkit::Control* away;
    bool hidden;  // else greyed
    std::vector<std::string> visited;
  };
  KeyboardForm& form = this->form_;
  const Case cases[] = {
      {"a greyed button", &form.hider, false, {"Regularly", "Interval", "Show", "Amount"}},
      {"a hidden check box", &form.regularly, true, {"Hide", "Interval", "Show", "Amount"}},
      {"a greyed panel's controls", &form.lower, false, {"Regularly", "Hide", "Amount"}},
      {"a hidden panel's controls", &form.lower, true, {"Regularly", "Hide", "Amount"}},
  };
  this->show();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    form.amount.setFocus();
    c.hidden ? c.away->setVisible(false) : c.away->setEnabled(false);
    EXPECT_EQ(this->tabs(static_cast<int>(c.visited.size()), false), c.visited);
    c.hidden ? c.away->setVisible(true) : c.away->setEnabled(true);
  }
}

TYPED_TEST_P(WindowingContract, AltAndAMarkedLetterActsOnThatControl) {
  struct Case {
    char32_t key;
    std::vector<std::string> pressed;
    const char* focusAfter;
    bool regularlyChecked;
  };
  const Case cases[] = {
      {U'h', {"Hide"}, "Amount", false},         // a button is pressed where the focus is
      {U'H', {"Hide"}, "Amount", false},         // capital and small letters alike
      {U'r', {"Regularly"}, "Regularly", true},  // the marked letter, not the first
      {U's', {"Show"}, "Show", false},           // on the other panel
      {U'f', {}, "Amount", false},               // an unmarked letter of a caption
      {U'q', {}, "Amount", false},               // a letter nobody marks
  };
  this->show();
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<char>(c.key));
    this->form_.regularly.setChecked(false);
    this->form_.amount.setFocus();
    this->pressed_.clear();
    this->backend_.pressAlt(c.key);
    EXPECT_EQ(this->pressed_, c.pressed);
    EXPECT_EQ(this->focused(), c.focusAfter);
    EXPECT_EQ(this->form_.regularly.checked(), c.regularlyChecked);
  }
}

TYPED_TEST_P(WindowingContract, AGreyedControlTakesNoMnemonic) {
  this->show();
  this->form_.hider.setEnabled(false);
  this->form_.lower.setEnabled(false);
  this->form_.amount.setFocus();
  this->backend_.pressAlt(U'h');
  this->backend_.pressAlt(U's');
  EXPECT_TRUE(this->pressed_.empty());
  EXPECT_EQ(this->focused(), "Amount");
}

// A field keeps what was typed, out of its bounds, until the focus goes to another control.
TYPED_TEST_P(WindowingContract, MovingToAnotherControlLeavesAFieldAnErrorBoxDoesNot) {
  this->show();
  this->typeIntoAmount("75");
  this->backend_.pressAlt(U'h');  // a button's mnemonic keeps the focus
  EXPECT_EQ(this->form_.amount.text(), "75");
  this->backend_.closeNextBox();
  this->application_->showException(std::runtime_error("Tick failed"));
  EXPECT_EQ(this->form_.amount.text(), "75") << "the error box took the focus for a while";
  EXPECT_EQ(this->focused(), "Amount") << "and gave it back";
  this->backend_.pressTab(false);
  EXPECT_EQ(this->form_.amount.text(), "16");
  EXPECT_EQ(this->focused(), "Regularly");

  this->typeIntoAmount("0");
  this->backend_.pressAlt(U's');  // a check box's mnemonic takes the focus
  EXPECT_EQ(this->form_.amount.text(), "1");
}

TYPED_TEST_P(WindowingContract, APopUpMenuDoesNotLeaveAField) {
  struct IgnoredChoice : platform::MenuListener {
    void nativeItemChosen(int) override {}
  } listener;
  platform::MenuItemSpec restore;
  restore.id = 1;
  restore.caption = "&Restore";
  this->show();
  this->typeIntoAmount("75");
  auto menu = this->backend_.platform().windowing().createPopupMenu({restore}, listener);
  this->backend_.closeNextMenu();
  menu->popup({60, 60});
  this->backend_.settle();
  EXPECT_EQ(this->form_.amount.text(), "75");
}

TYPED_TEST_P(WindowingContract, APasteIsCutToTheRoomTheMaximumLengthLeaves) {
  struct Case {
    const char* before;
    const char* clipboard;
    const char* after;
  };
  const Case cases[] = {
      {"", "123", "12"},
      {"5", "67", "56"},
      {"12", "3", "12"},
      {"",
       "1\xC3\xA9"
       "2",
       "1\xC3\xA9"},  // whole characters: "1é"
  };
  this->show();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.before) + " + " + c.clipboard);
    this->form_.interval.setText(c.before);
    this->form_.interval.setFocus();
    ASSERT_EQ(this->focused(), "Interval");
    this->backend_.paste(c.clipboard);
    EXPECT_EQ(this->form_.interval.text(), c.after);
  }
}

REGISTER_TYPED_TEST_SUITE_P(WindowingContract,
                            ShowingFocusesTheFirstStopAndTabGoesRoundTheTabOrders,
                            TabPassesOverWhatCannotTakeTheFocus,
                            AltAndAMarkedLetterActsOnThatControl, AGreyedControlTakesNoMnemonic,
                            MovingToAnotherControlLeavesAFieldAnErrorBoxDoesNot,
                            APopUpMenuDoesNotLeaveAField,
                            APasteIsCutToTheRoomTheMaximumLengthLeaves);

}  // namespace contract
