// The pointer rules of the toolkit on the fake backend: the control under a point, enter and leave
// from idle processing, the capture, and the click.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fake/fake_platform.h"
#include "toolkit/application.h"
#include "toolkit/button.h"
#include "toolkit/form.h"
#include "toolkit/label.h"
#include "toolkit/panel.h"
#include "toolkit/pointer.h"

namespace {

using platform::MouseButton;
using platform::PointerAction;

// Writes down each notification it gets.
class RecordingLabel : public toolkit::Label {
 public:
  // The log is kept by reference and shared by the labels, which is what makes the order of
  // notifications between two labels visible.
  RecordingLabel(toolkit::Form& owner, toolkit::Control* parent, std::string name,
                 std::vector<std::string>& log)
      : Label(owner, parent, std::move(name)), log_(log) {}

 protected:
  void mouseEntered() override { log_.push_back("enter " + name()); }
  void mouseLeft() override { log_.push_back("leave " + name()); }
  void mousePressed(MouseButton, platform::Point) override { log_.push_back("down " + name()); }
  void mouseReleased(MouseButton, platform::Point) override { log_.push_back("up " + name()); }
  void mouseMoved(platform::Point) override { log_.push_back("move " + name()); }
  void clicked() override { log_.push_back("click " + name()); }
  void doubleClicked() override { log_.push_back("double " + name()); }

 private:
  std::vector<std::string>& log_;
};

// Panel (0,0 100x50) holding label A, a later label B over A's right half and a button; label C
// and a hidden label D on the form.
class PointerForm : public toolkit::Form {
 public:
  explicit PointerForm(toolkit::Application& application)
      : Form(application, "PointerForm"),
        panel(*this, nullptr, "Panel"),
        a(*this, &panel, "A", log),
        b(*this, &panel, "B", log),
        button(*this, &panel, "Button"),
        c(*this, nullptr, "C", log),
        d(*this, nullptr, "D", log) {
    beginLoading();
    setClientSize(200, 100);
    // The panel sits at the form's origin, so the bounds of its children can be read as client
    // points of the form.
    panel.setBounds({0, 0, 100, 50});
    a.setBounds({10, 10, 30, 13});
    // A covers x 10 to 39 and B x 25 to 54, so a point such as x 30 lies in both.
    b.setBounds({25, 10, 30, 13});
    // B still counts for finding the control under a point and for enter and leave, but gets no
    // press, release or move.
    b.setEnabled(false);
    button.setBounds({60, 10, 30, 20});
    c.setBounds({0, 60, 30, 13});
    d.setBounds({100, 60, 30, 13});
    d.setVisible(false);
    endLoading();
    created();
  }

  // Declared before the labels that refer to it: members are built in this order and destroyed in
  // reverse, so the log outlives its users.
  std::vector<std::string> log;
  toolkit::Panel panel;
  RecordingLabel a;
  RecordingLabel b;
  toolkit::Button button;
  RecordingLabel c;
  RecordingLabel d;
};

class PointerTest : public ::testing::Test {
 protected:
  // screen() dereferences the form's peer, so the form has to be shown before a test body runs.
  PointerTest() { form.show(); }

  platform::Point screen(platform::Point client) {
    return machine.windows.clientToScreen(*form.peer(), client);
  }
  toolkit::Control* under(platform::Point client) {
    return application.pointer().controlAt(screen(client));
  }
  // Moves only the cursor and then runs idle processing, where enter and leave are worked out. No
  // pointer event is sent, so nothing is logged as a move.
  void restAt(platform::Point client) {
    machine.windows.cursor = screen(client);
    machine.eventLoop.idle();
  }
  fake::FakeControl& peerOf(const toolkit::Control& control) {
    return machine.windows.control(control.name());
  }
  // The point is relative to the control, unlike in restAt: {2, 2} in A, which starts at (10, 10),
  // is client point (12, 12). The event goes straight to the control's peer, without a search for
  // what lies under it.
  void pointer(const toolkit::Control& control, PointerAction action, platform::Point at = {2, 2},
               MouseButton button = MouseButton::Left) {
    peerOf(control).userPointer(action, button, at);
    machine.eventLoop.idle();
  }

  // Each member below uses the one before it, so this order must stay.
  fake::FakePlatform machine;
  toolkit::Application application{machine};
  PointerForm& form = application.createForm<PointerForm>();
  std::vector<std::string>& log = form.log;
};

TEST_F(PointerTest, TheControlUnderAPointIsTheInnermostWindowThenItsTopmostLabel) {
  struct Case {
    const char* where;
    platform::Point client;
    toolkit::Control* expected;
  };
  const Case cases[] = {
      {"label A alone", {12, 12}, &form.a},
      {"A and the later, disabled B", {30, 12}, &form.b},
      {"the button on the panel", {65, 15}, &form.button},
      {"the panel's background", {5, 40}, &form.panel},
      {"label C on the form", {5, 62}, &form.c},
      // A rectangle holds left to left + width - 1: its right and bottom edges are outside it.
      {"C's last column", {29, 62}, &form.c},
      {"just right of C (x = left + width)", {30, 62}, nullptr},
      {"just below C (y = top + height)", {5, 73}, nullptr},
      {"just right of the panel", {100, 40}, nullptr},
      {"the hidden label D", {105, 62}, nullptr},
      {"the form's background", {150, 90}, nullptr},
      {"outside the form", {300, 300}, nullptr},
  };
  for (const Case& c : cases) EXPECT_EQ(under(c.client), c.expected) << c.where;

  machine.windows.otherWindow = {0, 0, 2000, 2000};
  EXPECT_EQ(under({12, 12}), nullptr) << "another program's window over it";
  machine.windows.otherWindow = {};
  form.hide();
  EXPECT_EQ(under({12, 12}), nullptr) << "the form hidden";
}

TEST_F(PointerTest, EnterAndLeaveComeFromIdleWhenTheControlUnderThePointerChanges) {
  restAt({12, 12});
  // Still inside A, so this adds nothing to the log.
  restAt({13, 12});
  restAt({5, 62});
  // No control lies here: C gets its leave and nobody an enter.
  restAt({150, 90});
  restAt({30, 12});  // the disabled B gets them too
  EXPECT_EQ(log, (std::vector<std::string>{"enter A", "leave A", "enter C", "leave C", "enter B"}));
}

TEST_F(PointerTest, WhileALabelHoldsTheCaptureOnlyItGetsEnterAndLeave) {
  restAt({12, 12});
  pointer(form.a, PointerAction::Press);
  EXPECT_TRUE(peerOf(form.a).pointerCaptured);
  // The pointer rests over C, yet only A hears of it, as a leave; C's enter has to wait for the
  // release.
  restAt({5, 62});
  restAt({12, 12});
  // The pointer is back over A, so the release counts as a click, which is logged before the up.
  pointer(form.a, PointerAction::Release);
  EXPECT_FALSE(peerOf(form.a).pointerCaptured);
  // With the capture gone, the same point that gave C nothing before now gives it an enter.
  restAt({5, 62});
  EXPECT_EQ(log, (std::vector<std::string>{"enter A", "down A", "leave A", "enter A", "click A",
                                           "up A", "leave A", "enter C"}));
}

TEST_F(PointerTest, TheClickComesBeforeTheReleaseAndOnlyInsideTheControl) {
  struct Case {
    const char* what;
    std::vector<std::pair<PointerAction, platform::Point>> events;
    MouseButton button;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"a click",
       {{PointerAction::Press, {2, 2}}, {PointerAction::Release, {2, 2}}},
       MouseButton::Left,
       {"down A", "click A", "up A"}},
      {"released outside",
       {{PointerAction::Press, {2, 2}}, {PointerAction::Release, {40, 2}}},
       MouseButton::Left,
       {"down A", "up A"}},
      // A is 30 x 13: its last column and row are inside, x = 30 and y = 13 are not.
      {"released on the last column and row",
       {{PointerAction::Press, {2, 2}}, {PointerAction::Release, {29, 12}}},
       MouseButton::Left,
       {"down A", "click A", "up A"}},
      {"released just right of it (x = width)",
       {{PointerAction::Press, {2, 2}}, {PointerAction::Release, {30, 2}}},
       MouseButton::Left,
       {"down A", "up A"}},
      {"released just below it (y = height)",
       {{PointerAction::Press, {2, 2}}, {PointerAction::Release, {2, 13}}},
       MouseButton::Left,
       {"down A", "up A"}},
      {"the second press of a double click",
       {{PointerAction::DoublePress, {2, 2}}, {PointerAction::Release, {2, 2}}},
       MouseButton::Left,
       {"double A", "down A", "up A"}},
      {"the right button",
       {{PointerAction::Press, {2, 2}}, {PointerAction::Release, {2, 2}}},
       MouseButton::Right,
       {"down A", "up A"}},
      {"a move", {{PointerAction::Move, {3, 3}}}, MouseButton::Left, {"move A"}},
  };
  for (const Case& c : cases) {
    log.clear();
    for (const auto& [action, at] : c.events) {
      peerOf(form.a).userPointer(action, c.button, at);
      if (c.button != MouseButton::Left) {
        EXPECT_FALSE(peerOf(form.a).pointerCaptured) << c.what;
      }
    }
    EXPECT_EQ(log, c.expected) << c.what;
  }
}

TEST_F(PointerTest, ADisabledLabelGetsNoPressReleaseOrMove) {
  for (PointerAction action : {PointerAction::Press, PointerAction::Release, PointerAction::Move}) {
    // Sent to B's own peer, so the refusal comes from B being disabled and not from the search for
    // the control under the point.
    peerOf(form.b).userPointer(action, MouseButton::Left, {2, 2});
  }
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(peerOf(form.b).pointerCaptured);
}

TEST_F(PointerTest, TheFontColourItHasAlreadyIsNotWrittenAgain) {
  // Making the peer may already have written the colour, so the test compares with this count
  // instead of with zero.
  const int writes = peerOf(form.c).fontColorWrites;
  form.c.setFontColor(form.c.font().color);
  EXPECT_EQ(peerOf(form.c).fontColorWrites, writes);
  form.c.setFontColor(0x123456);
  EXPECT_EQ(peerOf(form.c).fontColorWrites, writes + 1);
}

TEST_F(PointerTest, AControlGoingAwayIsNeitherUnderThePointerNorCapturing) {
  {
    RecordingLabel e(form, nullptr, "E", log);
    e.setBounds({150, 80, 20, 13});
    // The form is already shown, so a label added this late needs its peer made by hand.
    e.createPeer(machine.windows, *form.peer());
    restAt({152, 82});
    // The label is destroyed at the end of this block while it is both under the pointer and
    // holding the capture.
    pointer(e, PointerAction::Press);
  }
  EXPECT_EQ(application.pointer().captured(), nullptr);
  // The idle run must neither call the destroyed label, hence no "leave E" in the log, nor be held
  // back by its capture, hence the "enter C".
  restAt({5, 62});
  EXPECT_EQ(log, (std::vector<std::string>{"enter E", "down E", "enter C"}));
}

}  // namespace
