// The hyperlink label on the fake backend: its targets, show values, shared timer and the colours
// that follow the pointer, driven as the toolkit drives it.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/fake/fake_platform.h"
#include "toolkit/application.h"
#include "toolkit/button.h"
#include "toolkit/form.h"
#include "ui/labelurl/label_url.h"

namespace {

using platform::MouseButton;
using platform::PointerAction;

// Colours hold red in the lowest byte and blue in the highest, so 0xFF0000 is blue and 0x0000FF is
// red. The four values differ, which lets a test tell the resting, hover, pressed and layout
// colours apart.
constexpr platform::Color kBlue = 0xFF0000;
constexpr platform::Color kRed = 0x0000FF;
constexpr platform::Color kNavy = 0x800000;
constexpr platform::Color kGreen = 0x00FF00;

// The two labels and the button are members, so they are constructed with this form before the
// constructor body places them. The layout is written between beginLoading() and endLoading(), and
// created() comes last, once the controls hold their stored values.
class LinkForm : public toolkit::Form {
 public:
  explicit LinkForm(toolkit::Application& application) : Form(application, "LinkForm") {
    beginLoading();
    setClientSize(200, 100);
    first.setBounds({10, 10, 100, 13});
    first.setURL("www.corvane.example/");
    second.setBounds({10, 40, 100, 13});
    second.setURL("second.example/");
    // The font is taken out, changed and set back whole, so only its colour differs from the
    // default. Green is neither the resting, the hover nor the pressed colour, so seeing it means
    // that no reaction has written to the second label yet.
    platform::Font ownColour = second.font();
    ownColour.color = kGreen;
    second.setFont(ownColour);
    button.setBounds({10, 70, 75, 25});
    endLoading();
    created();
  }

  TLabelURL first{*this, nullptr, "First"};
  TLabelURL second{*this, nullptr, "Second"};
  toolkit::Button button{*this, nullptr, "Button"};
};

// Each test gets a fresh machine, application and form. The constructor body runs after the
// members below are built, so the form already exists when the title is set and the window is
// shown.
class LabelURLTest : public ::testing::Test {
 protected:
  LabelURLTest() {
    application.setTitle("Tavorix");
    form.show();
  }

  // Controls are looked up by name, so a control added by a test needs a name that no other one on
  // the form has, as "Third" does.
  fake::FakeControl& peerOf(const toolkit::Control& control) {
    return machine.windows.control(control.name());
  }
  // Reads the colour from the fake's side, which is what the label has really sent to its window.
  platform::Color colourOf(const toolkit::Control& control) {
    return peerOf(control).state.font.color;
  }
  // The pointer comes to rest on a point of the label, and the loop goes idle.
  void moveOnto(const toolkit::Control& control, platform::Point at = {5, 5}) {
    // The point is relative to the control. The move reaches the label at once; enter and leave
    // are worked out when the loop goes idle, which is why the idle call follows.
    peerOf(control).userPointer(PointerAction::Move, MouseButton::Left, at);
    machine.eventLoop.idle();
  }
  // Only the cursor's screen position changes and no control is sent a move, so the label can
  // learn that the pointer has gone only through the idle step or a timer tick.
  void moveAwayTo(platform::Point screen) {
    machine.windows.cursor = screen;
    machine.eventLoop.idle();
  }
  void pointer(const toolkit::Control& control, PointerAction action,
               MouseButton button = MouseButton::Left, platform::Point at = {5, 5}) {
    peerOf(control).userPointer(action, button, at);
    machine.eventLoop.idle();
  }
  // Goes idle after the press and again after the release. No move is sent first, so a test that
  // needs the hover colour or a running timer has to call moveOnto() itself.
  void click(const toolkit::Control& control) {
    pointer(control, PointerAction::Press);
    pointer(control, PointerAction::Release);
  }
  std::vector<std::string> opened() const {
    std::vector<std::string> targets;
    for (const auto& link : machine.shellCalls.links) targets.push_back(link.target);
    return targets;
  }

  // The order matters: the application is built on the machine and the form on the application,
  // and destruction runs the other way, so the machine outlives both.
  fake::FakePlatform machine;
  toolkit::Application application{machine};
  LinkForm& form = application.createForm<LinkForm>();
};

// An absent target means that nothing is opened, while an empty string means that a link with an
// empty target is opened. The rows NoneOpensNothing and NoneKindEmpty show the two.
struct TargetCase {
  const char* name;
  TURLType type;
  const char* url;
  std::optional<std::string> opened;
};

class LabelURLTargets : public LabelURLTest, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(LabelURLTargets, AClickOpensTheLinkWithItsSchemeUnlessItBeginsWithIt) {
  const TargetCase& c = GetParam();
  form.first.setURLType(c.type);
  form.first.setURL(c.url);
  click(form.first);
  // The whole list is compared, so a link opened twice fails the test just as a wrong target does.
  const std::vector<std::string> expected =
      c.opened ? std::vector<std::string>{*c.opened} : std::vector<std::string>{};
  EXPECT_EQ(opened(), expected);
  if (c.opened) {
    EXPECT_EQ(machine.shellCalls.links[0].showCommand, 10);
  }
}

const TargetCase kTargets[] = {
    {"HttpWithoutScheme", TURLType::utHttp, "www.Corvane.example/", "http://www.Corvane.example/"},
    {"HttpInCapitals", TURLType::utHttp, "HTTP://Corvane.example/", "HTTP://Corvane.example/"},
    // The scheme counts only where the link begins with it.
    {"HttpFurtherOn", TURLType::utHttp, "example.org/?to=http://x",
     "http://example.org/?to=http://x"},
    {"HttpsWithItsSlashes", TURLType::utHttps, "corvane.example/", "https://corvane.example/"},
    {"HttpsAlready", TURLType::utHttps, "Https://corvane.example/", "Https://corvane.example/"},
    {"File", TURLType::utFile, "/tmp/a", "file:///tmp/a"},
    {"Ftp", TURLType::utFTP, "ftp.example", "ftp://ftp.example"},
    {"FtpAlready", TURLType::utFTP, "FTP://ftp.example", "FTP://ftp.example"},
    {"MailTo", TURLType::utMailTo, "tavorix@corvane.example", "mailto:tavorix@corvane.example"},
    {"MailToAlready", TURLType::utMailTo, "MailTo:a@b", "MailTo:a@b"},
    {"MailToEmpty", TURLType::utMailTo, "", "mailto:"},
    {"NoneKindAsItIs", TURLType::utNone, "Some Thing", "Some Thing"},
    {"NoneKindEmpty", TURLType::utNone, "", ""},
    {"Gopher", TURLType::utGopher, "g.example", "gopher://g.example"},
    {"News", TURLType::utNews, "comp.lang", "news:comp.lang"},
    {"NewsRc", TURLType::utNewsRc, "comp.lang", "newsrc:comp.lang"},
    {"Nntp", TURLType::utNntp, "n.example", "nntp://n.example"},
    {"TelNet", TURLType::utTelNet, "t.example", "telnet://t.example"},
    {"ViewSource", TURLType::utViewSource, "v.example", "view-source://v.example"},
    {"Wais", TURLType::utWais, "w.example", "wais://w.example"},
    {"NoneOpensNothing", TURLType::None, "x.example", std::nullopt},
    {"Above13OpensNothing", static_cast<TURLType>(14), "x.example", std::nullopt},
    {"FarAbove13OpensNothing", static_cast<TURLType>(255), "x.example", std::nullopt},
};

// GoogleTest builds the test names from these strings, so each row's name has to be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, LabelURLTargets, ::testing::ValuesIn(kTargets),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LabelURLShowCommand, GivesTheSystemsShowValues) {
  // The index is the command's number and the element its show value. Two commands may share a
  // value: numbers 2 and 6 both give 3.
  const int expected[] = {10, 0, 3, 6, 9, 5, 3, 2, 7, 8, 4, 1};
  for (int command = 0; command < 12; ++command) {
    EXPECT_EQ(TLabelURL::ShowCommandValue(static_cast<TShowCommand>(command)), expected[command])
        << command;
  }
  // Numbers past the last command, 11, fall back to 10 instead of reading beyond the known values.
  EXPECT_EQ(TLabelURL::ShowCommandValue(static_cast<TShowCommand>(12)), 10);
  EXPECT_EQ(TLabelURL::ShowCommandValue(static_cast<TShowCommand>(255)), 10);
}

TEST_F(LabelURLTest, ClickOpensWithTheShowValueOfItsCommand) {
  form.first.setShowCommand(TShowCommand::scShowMaximized);
  click(form.first);
  ASSERT_EQ(machine.shellCalls.links.size(), 1u);
  EXPECT_EQ(machine.shellCalls.links[0].showCommand, 3);
}

TEST_F(LabelURLTest, ANewLabelHasItsDefaults) {
  EXPECT_EQ(form.first.Timer(), 100);
  EXPECT_EQ(form.first.ColorURL(), kRed);
  EXPECT_EQ(form.first.ColorClick(), kNavy);
  EXPECT_EQ(form.first.DefautColor(), kBlue);
  EXPECT_EQ(form.first.URLType(), TURLType::utHttp);
  EXPECT_EQ(form.first.ShowCommand(), TShowCommand::scShowDefault);
  EXPECT_EQ(form.first.cursor(), platform::Cursor::HandPoint);
  EXPECT_EQ(colourOf(form.first), kBlue);
  // The shared timer exists as soon as there is a label, but it stays off until the pointer first
  // moves over one.
  ASSERT_NE(TLabelURL::HoverTimer(), nullptr);
  EXPECT_FALSE(TLabelURL::HoverTimer()->enabled());
  EXPECT_FALSE(TLabelURL::LinkPressed());
}

TEST_F(LabelURLTest, TimerIsNeverNegativeAndTheLastValueWrittenHoldsForEveryLabel) {
  // A negative interval is stored as 0. Each label remembers its own value, but there is a single
  // timer: after 300 on the first label and 50 on the second, the first still reports 300 while
  // the timer runs at 50.
  form.first.setTimer(-5);
  EXPECT_EQ(form.first.Timer(), 0);
  form.first.setTimer(300);
  form.second.setTimer(50);
  EXPECT_EQ(form.first.Timer(), 300);
  EXPECT_EQ(TLabelURL::HoverTimer()->interval(), 50u);
}

TEST_F(LabelURLTest, ASingleClickShowsPressThenRestsUntilTheNextMove) {
  // The handlers record the colour at the moment they run, so the list shows the order of the
  // steps: the pressed colour is set before onMouseDown, onClick runs while no link has been
  // opened, and the resting colour is back before onMouseUp.
  std::vector<std::string> events;
  form.first.onMouseDown = [&](toolkit::Component&, MouseButton, platform::Point) {
    events.push_back("down " + std::to_string(colourOf(form.first)));
  };
  form.first.onClick = [&](toolkit::Component&) {
    events.push_back("click, opened " + std::to_string(opened().size()));
  };
  form.first.onMouseUp = [&](toolkit::Component&, MouseButton, platform::Point) {
    events.push_back("up " + std::to_string(colourOf(form.first)));
  };
  moveOnto(form.first);
  EXPECT_EQ(colourOf(form.first), kRed);
  EXPECT_TRUE(TLabelURL::HoverTimer()->enabled());

  pointer(form.first, PointerAction::Press);
  EXPECT_TRUE(TLabelURL::LinkPressed());
  pointer(form.first, PointerAction::Release);
  EXPECT_FALSE(TLabelURL::LinkPressed());
  // The click opens before the release restores the colour.
  EXPECT_EQ(events, (std::vector<std::string>{"down " + std::to_string(kNavy), "click, opened 0",
                                              "up " + std::to_string(kBlue)}));
  EXPECT_EQ(opened(), std::vector<std::string>{"http://www.corvane.example/"});

  // Ten ticks pass with the pointer still on the label and none brings the hover colour back. It
  // takes a new move, here one pixel further, to do that.
  machine.advance(1000);
  EXPECT_EQ(colourOf(form.first), kBlue) << "resting after the click";
  moveOnto(form.first, {6, 5});
  EXPECT_EQ(colourOf(form.first), kRed);
}

// The handlers count as well as the colour: for these buttons the label neither runs onMouseDown
// and onMouseUp nor marks the link as pressed, so the hover colour stays.
TEST_F(LabelURLTest, RightAndMiddleButtonsChangeNothing) {
  int downs = 0, ups = 0;
  form.first.onMouseDown = [&](toolkit::Component&, MouseButton, platform::Point) { ++downs; };
  form.first.onMouseUp = [&](toolkit::Component&, MouseButton, platform::Point) { ++ups; };
  moveOnto(form.first);
  for (MouseButton button : {MouseButton::Right, MouseButton::Middle}) {
    pointer(form.first, PointerAction::Press, button);
    EXPECT_EQ(colourOf(form.first), kRed);
    EXPECT_FALSE(TLabelURL::LinkPressed());
    pointer(form.first, PointerAction::Release, button);
  }
  EXPECT_EQ(downs, 0);
  EXPECT_EQ(ups, 0);
  EXPECT_TRUE(opened().empty());
}

TEST_F(LabelURLTest, ADoubleClickOpensOnce) {
  moveOnto(form.first);
  click(form.first);
  // The second press of a double click arrives as DoublePress, and the release after it must not
  // count as another click.
  pointer(form.first, PointerAction::DoublePress);
  pointer(form.first, PointerAction::Release);
  EXPECT_EQ(opened().size(), 1u);
}

TEST_F(LabelURLTest, APressDraggedOffAndReleasedOutsideOpensNothingAndKeepsTheLinkPressed) {
  moveOnto(form.first);
  pointer(form.first, PointerAction::Press);
  EXPECT_EQ(colourOf(form.first), kNavy);
  // Dragged onto the button; the capture keeps the release for the label.
  const platform::Point outside{10, 70};
  // The point is still relative to the first label, which starts at (10, 10), so (10, 70) is (20,
  // 80) on the form. The button covers 10 to 85 across and 70 to 95 down, so the pointer is on it.
  peerOf(form.first).userPointer(PointerAction::Move, MouseButton::Left, outside);
  machine.eventLoop.idle();
  peerOf(form.first).userPointer(PointerAction::Release, MouseButton::Left, outside);
  machine.eventLoop.idle();
  EXPECT_TRUE(opened().empty());
  EXPECT_TRUE(TLabelURL::LinkPressed());
  EXPECT_EQ(colourOf(form.first), kBlue) << "the leave brings the resting colour back";

  // Moves over either label show no hover colour now; entering one still does.
  moveOnto(form.second);
  EXPECT_EQ(colourOf(form.second), kRed) << "entering";
  // The resting colour is put back by hand so that the next check can tell whether a move alone
  // repaints the label. The pointer is already inside, so no new enter comes with that move.
  form.second.ShowDefautColor();
  moveOnto(form.second, {7, 5});
  EXPECT_EQ(colourOf(form.second), kBlue) << "a move while the link is pressed";

  // The next complete click on a label ends it.
  click(form.second);
  // The pressed mark is shared by the labels: the press on the first one set it, and a click on
  // the second clears it.
  EXPECT_FALSE(TLabelURL::LinkPressed());
}

TEST_F(LabelURLTest, TheTimerRestoresTheRestingColourWhereNoLeaveCame) {
  // A move shows the hover colour; the pointer is gone before the loop went idle, so no enter and
  // no leave come.
  peerOf(form.first).userPointer(PointerAction::Move, MouseButton::Left, {5, 5});
  moveAwayTo({5000, 5000});
  EXPECT_EQ(colourOf(form.first), kRed);
  // The default interval is 100 ms, so the label is still red at 99 and the tick at 100 restores
  // it.
  machine.advance(99);
  EXPECT_EQ(colourOf(form.first), kRed);
  machine.advance(1);
  EXPECT_EQ(colourOf(form.first), kBlue);
}

TEST_F(LabelURLTest, AnotherProgramsWindowOverTheLabelCountsAsLeaving) {
  moveOnto(form.first);
  // The pointer does not move. The idle step finds another window at its place, and that is enough
  // for the label to leave.
  machine.windows.otherWindow = {0, 0, 2000, 2000};
  machine.eventLoop.idle();
  EXPECT_EQ(colourOf(form.first), kBlue);
}

TEST_F(LabelURLTest, TicksWhileThePointerIsElsewhereRepaintNothing) {
  moveOnto(form.first);
  moveAwayTo({5000, 5000});
  // The count is taken after the leave has restored the colour, so the ten ticks that follow would
  // show up as extra writes if they painted the same colour again.
  const int writes = peerOf(form.first).fontColorWrites;
  machine.advance(1000);
  EXPECT_EQ(peerOf(form.first).fontColorWrites, writes);
  EXPECT_TRUE(TLabelURL::HoverTimer()->enabled()) << "no reaction stops it";
}

TEST_F(LabelURLTest, WithTheWindowHiddenTicksRestTheLinkWithoutAskingWhereThePointerIs) {
  moveOnto(form.first);
  ASSERT_EQ(colourOf(form.first), kRed);
  // Hidden from the tray with the pointer still on the label's place.
  form.hide();
  // Counting starts after hiding. The ticks must rest the link from the window's hidden state
  // alone, without a lookup of the window under the pointer.
  const int queries = machine.windows.windowAtQueries;
  machine.advance(1000);
  EXPECT_EQ(colourOf(form.first), kBlue);
  EXPECT_EQ(machine.windows.windowAtQueries, queries) << "ten ticks and their idle time";
  EXPECT_TRUE(TLabelURL::HoverTimer()->enabled());
  form.show();
  machine.eventLoop.idle();
  EXPECT_EQ(colourOf(form.first), kRed) << "shown again under the pointer";
}

TEST_F(LabelURLTest, WithTheWindowHiddenTheHoverTimerRestsOnceTheLinkIsRestedUntilItIsShown) {
  moveOnto(form.first);
  const std::size_t running = machine.eventLoop.runningTimers();
  form.hide();
  machine.advance(100);
  ASSERT_EQ(colourOf(form.first), kBlue);
  // The timer object still reports that it is enabled at 100 ms, yet the system timer under it has
  // stopped. A hidden window with nothing left to restore therefore causes no wake-ups.
  EXPECT_EQ(machine.eventLoop.runningTimers(), running - 1) << "its system timer rests";
  EXPECT_TRUE(TLabelURL::HoverTimer()->enabled());
  EXPECT_EQ(TLabelURL::HoverTimer()->interval(), 100u);

  // A colour written while hidden is rested by the first tick after the window is shown.
  machine.advance(5000);
  form.first.setFontColor(kGreen);
  // The pointer is put away before the window is shown, otherwise the label would be entered and
  // turn red. Showing starts a full interval: green remains at 99 ms and goes at 100.
  machine.windows.cursor = {5000, 5000};
  form.show();
  machine.advance(99);
  EXPECT_EQ(colourOf(form.first), kGreen);
  machine.advance(1);
  EXPECT_EQ(colourOf(form.first), kBlue);
  EXPECT_EQ(machine.eventLoop.runningTimers(), running);
}

TEST_F(LabelURLTest, WhileAnotherApplicationIsActiveOnlyTheRestingColourShows) {
  // While the application is inactive, enter and press give the resting colour instead of red and
  // navy, and the press is not marked. Opening the link does not depend on this.
  machine.windows.active = false;
  form.first.setFont({});
  form.first.ShowDefautColor();
  moveOnto(form.first);
  EXPECT_EQ(colourOf(form.first), kBlue);
  pointer(form.first, PointerAction::Press);
  EXPECT_EQ(colourOf(form.first), kBlue);
  EXPECT_FALSE(TLabelURL::LinkPressed());
  pointer(form.first, PointerAction::Release);
  EXPECT_EQ(opened().size(), 1u) << "the click still opens";
}

TEST_F(LabelURLTest, TheLayoutsOwnColourShowsUntilTheFirstReaction) {
  EXPECT_EQ(colourOf(form.second), kGreen);
  form.second.setDefautColor(kBlue);  // the value it holds: nothing at all
  EXPECT_EQ(colourOf(form.second), kGreen);
  // The green came from the layout's font, not from the label's resting colour, which is still
  // blue. Once a reaction has painted the label, the green does not return.
  moveOnto(form.second);
  EXPECT_EQ(colourOf(form.second), kRed);
}

TEST_F(LabelURLTest, ADisabledLabelGetsEnterAndLeaveButNoPress) {
  form.first.setEnabled(false);
  int downs = 0;
  form.first.onMouseDown = [&](toolkit::Component&, MouseButton, platform::Point) { ++downs; };
  moveOnto(form.first);
  EXPECT_EQ(colourOf(form.first), kRed) << "enter";
  click(form.first);
  EXPECT_EQ(downs, 0);
  EXPECT_TRUE(opened().empty());
  moveAwayTo({5000, 5000});
  EXPECT_EQ(colourOf(form.first), kBlue) << "leave";
}

TEST_F(LabelURLTest, ADestroyedLabelIsNoLongerTicked) {
  auto third = std::make_unique<TLabelURL>(form, nullptr, "Third");
  third->setBounds({120, 10, 50, 13});
  // form.peer() is dereferenced below, so the form must have its peer before the label's is
  // created on it.
  form.handle();
  third->createPeer(machine.windows, *form.peer());
  moveOnto(*third);
  ASSERT_TRUE(TLabelURL::HoverTimer()->enabled());
  // The shared timer was last started by this label, so destroying it must also stop the timer. It
  // is only switched off, not destroyed, because the form's labels still use it.
  third.reset();
  EXPECT_FALSE(TLabelURL::HoverTimer()->enabled());
  machine.advance(1000);  // under the sanitizers, a tick reaching the label would show
  moveOnto(form.first);
  EXPECT_TRUE(TLabelURL::HoverTimer()->enabled()) << "the next label takes it over";
}

TEST_F(LabelURLTest, DestroyingALabelTheTimerIsNotBoundToLeavesItTickingForItsOwn) {
  auto third = std::make_unique<TLabelURL>(form, nullptr, "Third");
  third->setBounds({120, 10, 50, 13});
  form.handle();
  third->createPeer(machine.windows, *form.peer());
  // Hovered, then left with no leave coming: only the timer's tick brings the blue back.
  peerOf(form.first).userPointer(PointerAction::Move, MouseButton::Left, {5, 5});
  moveAwayTo({5000, 5000});
  ASSERT_EQ(colourOf(form.first), kRed);
  third.reset();
  EXPECT_TRUE(TLabelURL::HoverTimer()->enabled());
  machine.advance(100);
  EXPECT_EQ(colourOf(form.first), kBlue) << "the tick still reaches the first label";
}

TEST_F(LabelURLTest, WithNoTimerLeftTheMoveShowsTheErrorAndChangesNothing) {
  // The limit equals the number of timers already running, so the first move cannot start the
  // hover timer. The error ends in a message box, and a later press leaves the link unmarked.
  machine.eventLoop.setTimerLimit(machine.eventLoop.runningTimers());
  moveOnto(form.first);
  ASSERT_EQ(machine.windows.messageBoxes.size(), 1u);
  EXPECT_EQ(machine.windows.messageBoxes[0].text, "Pas assez de timers disponibles.");
  machine.windows.messageBoxes.clear();
  pointer(form.first, PointerAction::Press);
  EXPECT_FALSE(TLabelURL::LinkPressed());
}

TEST(LabelURLLifetime, TheHoverTimerEndsWithTheLastLabelBeforeThePlatformGoes) {
  fake::FakePlatform machine;
  {
    // The inner block ends the application, and with it the form and its labels, while the machine
    // is still alive. The shared timer has to go with the last label, since it uses the machine's
    // event loop.
    toolkit::Application application{machine};
    application.createForm<LinkForm>();
    EXPECT_NE(TLabelURL::HoverTimer(), nullptr);
  }
  EXPECT_EQ(TLabelURL::HoverTimer(), nullptr);
  EXPECT_EQ(machine.eventLoop.runningTimers(), 0u);
}

}  // namespace
