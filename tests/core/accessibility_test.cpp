// What the toolkit tells assistive technology of each control through its peer: names, roles, a
// spin field's number and bounds as they change, a link's action, and which menu items are check
// items.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "program_fixture.h"
#include "toolkit_fixture.h"
#include "ui/labelurl/label_url.h"

namespace {

using platform::AccessibleRole;
using platform::AccessibleValue;

using ProgramAccessibility = ProgramFixture;

// Six fields that would read alike ("spin button, 10") but for their names; the amount fields end
// at the machine's total of 512 MB.
TEST_F(ProgramAccessibility, EachControlIsNamedAndHasItsRole) {
  start();
  struct Expected {
    const char* control;
    std::string name;  // empty: the control's own text
    AccessibleRole role;
    AccessibleValue value;
  };
  const Expected expected[] = {
      {"RAM1", "Memory to optimize by click on 'Optimize'", AccessibleRole::Standard, {10, 1, 512}},
      {"RAM2", "Memory to optimize regularly", AccessibleRole::Standard, {10, 1, 512}},
      {"RAM3", "Memory alarm Level", AccessibleRole::Standard, {1, 0, 512}},
      {"RAM4", "Memory to optimize on alarm level", AccessibleRole::Standard, {10, 1, 512}},
      {"Interval", "Interval between two optimizations", AccessibleRole::Standard, {5, 0, 60}},
      {"CPU", "CPU usage alarm level", AccessibleRole::Standard, {40, 0, 100}},
      {"LabelURL1", "", AccessibleRole::Link, {}},
      {"EMail", "", AccessibleRole::Link, {}},
      {"Label1", "", AccessibleRole::Standard, {}},
      {"Optimiser", "", AccessibleRole::Standard, {}},
      {"Auto", "", AccessibleRole::Standard, {}},
  };
  for (const Expected& e : expected) {
    const platform::ControlSpec& shown = control(e.control).state;
    EXPECT_EQ(shown.accessibleName, e.name) << e.control;
    EXPECT_EQ(shown.accessibleRole, e.role) << e.control;
    EXPECT_EQ(shown.accessibleValue, e.value) << e.control;
  }
}

TEST_F(ProgramAccessibility, OnlyItemsWithAMarkAreCheckItems) {
  TForm1& main = start();
  struct Expected {
    const toolkit::MenuItem& item;
    bool checkable;
  };
  const Expected expected[] = {
      {main.Agrandir, false}, {main.Disable, true},   {main.RestartWindows1, false},
      {main.Optimise, false}, {main.Regularly, true}, {main.AtAlarmLevel, true},
      {main.Quit, false},     {main.Autorun1, true},  {main.RW, false},
      {main.Disable2, false}, {main.Exit1, false},
  };
  for (const Expected& e : expected) {
    EXPECT_EQ(e.item.specTree().checkable, e.checkable) << e.item.caption();
  }
  // An unmarked check item is one still.
  main.Regularly.setChecked(false);
  EXPECT_TRUE(main.Regularly.specTree().checkable);
}

using SpinAccessibility = ToolkitTest;

// The number a screen reader reads is the field's value: its text as an integer, unclamped, the
// lower bound when the text is none; the bounds as they are now.
TEST_F(SpinAccessibility, TheNumberAndBoundsFollowEveryChange) {
  toolkit::SpinEdit& spin = form.spin;
  spin.setMinValue(1);
  spin.setMaxValue(100);
  spin.setValue(10);
  fake::FakeControl& peer = peerOf(spin);
  EXPECT_EQ(peer.state.accessibleValue, (AccessibleValue{10, 1, 100}));
  struct Step {
    const char* what;
    std::function<void()> act;
    AccessibleValue expected;
  };
  const std::vector<Step> steps = {
      {"set from code", [&] { spin.setValue(42); }, {42, 1, 100}},
      {"clamped when set", [&] { spin.setValue(500); }, {100, 1, 100}},
      {"typed", [&] { peer.userSetText("7"); }, {7, 1, 100}},
      {"typed past the bound", [&] { peer.userSetText("250"); }, {250, 1, 100}},
      {"no number", [&] { peer.userSetText(""); }, {1, 1, 100}},
      {"the arrow up", [&] { peer.userKey(platform::Key::Up); }, {2, 1, 100}},
      {"a new upper bound", [&] { spin.setMaxValue(512); }, {2, 1, 512}},
      {"a new lower bound", [&] { spin.setMinValue(0); }, {2, 0, 512}},
  };
  for (const Step& step : steps) {
    step.act();
    EXPECT_EQ(peer.state.accessibleValue, step.expected) << step.what;
  }
}

TEST_F(SpinAccessibility, AFieldIsNamedByItsHintAndOtherControlsByTheirText) {
  form.spin.setHint("Memory to optimize", false);
  form.button.setCaption("&Hide");
  form.button.setHint("Send to the tray", true);
  EXPECT_EQ(peerOf(form.spin).state.accessibleName, "Memory to optimize");
  EXPECT_EQ(peerOf(form.button).state.accessibleName, "");
  EXPECT_EQ(peerOf(form.label).state.accessibleRole, AccessibleRole::Standard);
}

class LinkForm : public toolkit::Form {
 public:
  explicit LinkForm(toolkit::Application& application) : Form(application, "LinkForm") {
    beginLoading();
    setClientSize(200, 100);
    link.setBounds({10, 10, 100, 13});
    link.setURL("www.corvane.example/");
    text.setBounds({10, 40, 100, 13});
    endLoading();
    created();
  }

  TLabelURL link{*this, nullptr, "Link"};
  toolkit::Label text{*this, nullptr, "Text"};
};

class LinkAccessibility : public ::testing::Test {
 protected:
  LinkAccessibility() {
    application.setTitle("Tavorix");
    form.show();
  }
  std::vector<std::string> opened() const {
    std::vector<std::string> targets;
    for (const auto& link : machine.shellCalls.links) targets.push_back(link.target);
    return targets;
  }
  fake::FakeControl& peerOf(const toolkit::Control& control) {
    return machine.windows.control(control.name());
  }

  fake::FakePlatform machine;
  toolkit::Application application{machine};
  LinkForm& form = application.createForm<LinkForm>();
};

TEST_F(LinkAccessibility, TheActionOpensTheLinkAsAClickDoes) {
  EXPECT_EQ(peerOf(form.link).state.accessibleRole, AccessibleRole::Link);
  peerOf(form.link).userAccessibleAction();
  ASSERT_EQ(opened(), std::vector<std::string>{"http://www.corvane.example/"});
  EXPECT_EQ(machine.shellCalls.links[0].showCommand, 10);
}

TEST_F(LinkAccessibility, NothingOpensFromADisabledLinkOrAPlainLabel) {
  form.link.setEnabled(false);
  peerOf(form.link).userAccessibleAction();
  form.text.onClick = [](toolkit::Component&) { FAIL() << "a plain label was clicked"; };
  peerOf(form.text).userAccessibleAction();
  EXPECT_TRUE(opened().empty());
}

}  // namespace
