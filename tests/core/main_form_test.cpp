/*
 * Runs the program on a fake machine and checks its start-up, the layout of its form, its closing
 * and its exit status. Many tests build the form through the fixture's start() and then drive its
 * controls and clock. Others call runProgram() with a fake platform, or runEntry() with a function
 * that makes one, to follow errors up to the exit status. Hooks on the fake memory and tray run
 * inside the program's own calls, so they see the form part-way through creation or closing. Steps
 * must be queued before the program is run, because its loop fails when it has none left.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/program.h"
#include "program_fixture.h"

namespace {

using StartUp = ProgramFixture;

// The layout's caption names the release that the version record and the packages carry.
TEST(Version, TheCaptionNamesTheProjectsMajorAndMinorVersion) {
  // The space is part of the match: without it, a caption ending in "11.0" would pass for version
  // 1.0.
  const std::string caption = kMainFormCaption;
  EXPECT_TRUE(caption.ends_with(std::string(" ") + TAVORIX_VERSION_MAJOR_MINOR)) << caption;
}

TEST_F(StartUp, ProgramEntryCreatesTheFormHiddenAndEndsWhenItCloses) {
  bool checked = false;
  // The step runs inside the program's loop, after the form has been created, and its close
  // request is what ends that loop. The flag proves that the step ran, since a step that was never
  // reached would fail none of its checks.
  fake.eventLoop.queueStep([&] {
    auto& window = fake.windows.form();
    EXPECT_FALSE(window.visible);
    EXPECT_EQ(window.showCount, 0);
    EXPECT_EQ(window.caption, "CorvaneSoft - Tavorix 1.0");
    EXPECT_EQ(window.description.clientWidth, 224);
    EXPECT_EQ(window.description.clientHeight, 273);
    EXPECT_EQ(fake.windows.applicationTitle, "Tavorix");
    EXPECT_EQ(fake.windows.hintHidePause, 10000);
    checked = true;
    window.listener->nativeCloseRequested();
  });
  EXPECT_EQ(tavorix::runProgram(fake), 0);
  EXPECT_TRUE(checked);
  EXPECT_TRUE(fake.eventLoop.quitRequested());
  EXPECT_TRUE(fake.windows.messageBoxes.empty());
}

TEST_F(StartUp, FormCreateSetsTheTotalAsUpperBoundOnlyAndLeavesFreeAtZero) {
  fake.memoryInfo.set(5 * kMiB + kMiB / 2, 1 * kMiB);  // rounds to an even 6 MB total
  TForm1& f = start();
  EXPECT_EQ(f.TotalPhysMB, 6);
  // The fake machine has 1 MB free, so the 0 shows that creation records the total but leaves the
  // free amount for later.
  EXPECT_EQ(f.FreePhysMB, 0);
  EXPECT_EQ(f.MonitoringEnabled, 1);
  ASSERT_NE(f.TrayGlyph, nullptr);
  for (toolkit::SpinEdit* field : {&f.RAM1, &f.RAM2, &f.RAM3, &f.RAM4}) {
    EXPECT_EQ(field->maxValue(), 6) << field->name();
  }
  // The bound is written, the stored values are not clamped again.
  EXPECT_EQ(f.RAM1.value(), 10);
  EXPECT_EQ(f.RAM3.value(), 1);
  EXPECT_EQ(f.Interval.maxValue(), 60);
  EXPECT_EQ(f.CPU.maxValue(), 100);
}

TEST_F(StartUp, TheTrayIconIsAddedAfterEveryOtherStepOfFormCreate) {
  fake.memoryInfo.set(12 * kMiB, 3 * kMiB);
  bool added = false;
  // The hook runs in the middle of the Add call, so whatever it finds set was done before the icon
  // appeared. It reaches the form through the application because start() has not returned yet.
  fake.watchedTray.onNotify = [&](platform::TrayOp op) {
    ASSERT_EQ(op, platform::TrayOp::Add);
    added = true;
    // Still inside the creation: the form is only known as the main form.
    const auto& f = static_cast<const TForm1&>(*application->mainForm());
    EXPECT_NE(f.TrayGlyph, nullptr);
    EXPECT_EQ(f.MonitoringEnabled, 1);
    EXPECT_EQ(f.TotalPhysMB, 12);
    EXPECT_EQ(f.RAM4.maxValue(), 12);
    EXPECT_EQ(f.Timer1.interval(), 5000u);
    EXPECT_TRUE(f.Timer1.enabled());
    EXPECT_TRUE(f.Regularly.checked());
    EXPECT_TRUE(f.AtAlarmLevel.checked());
  };
  start();
  EXPECT_TRUE(added);
}

// Layouts other than the stored default, set where FormCreate takes its first snapshot.
struct LayoutCase {
  const char* name;
  bool regular;
  bool alarm;
  // Kept as text so that a case can enter something that is no number.
  const char* interval;
  bool timer1Enabled;
  unsigned timer1Interval;
};

// GoogleTest finds this function by its argument's type and prints the case's name instead of the
// raw bytes of the struct.
void PrintTo(const LayoutCase& c, std::ostream* os) {
  *os << c.name;
}

class StartUpWithLayout : public ProgramFixture,
                          public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(StartUpWithLayout, TheSwitchesAndTheIntervalArmTheRegularTrigger) {
  const LayoutCase& layout = GetParam();
  fake.watchedMemory.onRead = [&] {
    fake.watchedMemory.onRead = nullptr;
    auto& f = static_cast<TForm1&>(*application->mainForm());
    // The interval first: its change handler checks Auto by it.
    f.Interval.setText(layout.interval);
    // Written after the interval so that the case's own value wins over the check mark which the
    // interval's handler has just set.
    f.Auto.setChecked(layout.regular);
    f.ALevel.setChecked(layout.alarm);
  };
  TForm1& f = start();
  // The switch decides whether Timer1 runs, and the interval is set either way: with the regular
  // trigger off and "12" entered, it is stopped at 12000 ms.
  EXPECT_EQ(f.Timer1.enabled(), layout.timer1Enabled);
  EXPECT_EQ(f.Timer1.interval(), layout.timer1Interval);
  EXPECT_EQ(f.Regularly.checked(), layout.regular);
  EXPECT_EQ(f.AtAlarmLevel.checked(), layout.alarm);
  // The status timer depends on neither switch, so it runs in all the cases.
  EXPECT_TRUE(f.Timer2.enabled());
}

// The values after the name are the regular switch, the alarm switch, the interval's text, and the
// state and milliseconds expected of Timer1. A negative number and a text that is no number both
// give 0, and Timer1 stays enabled.
INSTANTIATE_TEST_SUITE_P(
    Layouts, StartUpWithLayout,
    ::testing::Values(LayoutCase{"RegularOff", false, true, "5", false, 5000},
                      LayoutCase{"AlarmOff", true, false, "5", true, 5000},
                      LayoutCase{"BothOff", false, false, "12", false, 12000},
                      LayoutCase{"NegativeInterval", true, true, "-3", true, 0},
                      LayoutCase{"IntervalNotANumber", true, true, "abc", true, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartUp, StoredLayoutValuesAndArmedTimers) {
  TForm1& f = start();
  EXPECT_EQ(f.RAM1.value(), 10);
  EXPECT_EQ(f.RAM2.value(), 10);
  EXPECT_EQ(f.RAM4.value(), 10);
  EXPECT_EQ(f.RAM3.value(), 1);
  EXPECT_EQ(f.Interval.value(), 5);
  EXPECT_EQ(f.CPU.value(), 40);
  for (toolkit::CheckBox* box : {&f.Auto, &f.ALevel, &f.CPUAuto, &f.CPUShow}) {
    EXPECT_TRUE(box->checked()) << box->name();
  }
  // The field holds seconds and the timer milliseconds, so the stored 5 becomes 5000.
  EXPECT_EQ(f.Timer1.interval(), 5000u);
  EXPECT_TRUE(f.Timer1.enabled());
  EXPECT_TRUE(f.Timer2.enabled());
  EXPECT_TRUE(f.Timer3.enabled());
  EXPECT_EQ(f.Timer2.interval(), 1000u);
  EXPECT_TRUE(f.Regularly.checked());
  EXPECT_TRUE(f.AtAlarmLevel.checked());
  EXPECT_TRUE(f.Disable.checked());
  EXPECT_FALSE(f.Autorun1.checked());
  EXPECT_TRUE(f.Optimise.isDefault());
  EXPECT_TRUE(f.Optimiser.isDefault());
  EXPECT_EQ(f.ImageList1.count(), 34);
  EXPECT_FALSE(f.visible());
}

TEST_F(StartUp, ControlsSitOnTheirPanelsAtTheirStoredPlaces) {
  start();
  // A null parent stands for a control placed directly on the form. Places are counted from the
  // parent's corner: CPU has its top at 50, inside Panel2's height of 81, although Panel2 itself
  // starts at 152.
  struct Place {
    const char* name;
    const char* parent;
    platform::Rect bounds;
  };
  const Place places[] = {
      {"Panel1", nullptr, {3, 0, 218, 149}},      {"Optimiser", "Panel1", {76, 34, 65, 25}},
      {"RAM1", "Panel1", {150, 34, 40, 22}},      {"Interval", "Panel1", {150, 74, 40, 22}},
      {"RAM3", "Panel1", {150, 114, 40, 22}},     {"Panel2", nullptr, {3, 152, 218, 81}},
      {"CPU", "Panel2", {150, 50, 41, 22}},       {"CPUShow", "Panel2", {8, 28, 113, 17}},
      {"LabelURL1", nullptr, {50, 240, 133, 13}}, {"EMail", nullptr, {46, 256, 140, 13}},
  };
  for (const Place& p : places) {
    fake::FakeControl& c = control(p.name);
    EXPECT_EQ(c.state.bounds, p.bounds) << p.name;
    if (p.parent == nullptr) {
      EXPECT_EQ(c.parent, nullptr) << p.name;
    } else {
      // This has to be an assertion that stops the test, because the next line reads through the
      // pointer.
      ASSERT_NE(c.parent, nullptr) << p.name;
      EXPECT_EQ(c.parent->state.name, p.parent) << p.name;
    }
  }
  EXPECT_EQ(control("Interval").state.maxLength, 2);
  EXPECT_TRUE(control("Optimiser").state.isDefault);
  EXPECT_FALSE(control("CPUShow").state.showHint);
}

TEST_F(StartUp, LabelsSizeThemselvesButTheThreeThatFieldsSitIn) {
  start();
  for (const char* fixed : {"Label3", "Label4", "Label5"}) {
    EXPECT_FALSE(control(fixed).state.autoSize) << fixed;
  }
  for (const char* grows : {"Label1", "Label2", "Label6", "Label7", "EMail", "LabelURL1"}) {
    EXPECT_TRUE(control(grows).state.autoSize) << grows;
  }
}

TEST_F(StartUp, TheAuthorLabelIsWrittenInTheColourTheSystemGivesToolTips) {
  // Set before start(), because the label takes its colour while the form is being built.
  fake.windows.infoBackground = 0x123456;
  start();
  EXPECT_EQ(control("Label1").state.font.color, 0x123456u);
}

TEST_F(StartUp, ShowingTheWindowFocusesOptimiserAndTabFollowsTheStoredTabOrders) {
  start();
  form->show();
  std::vector<std::string> visited;
  // Twelve controls take the focus, so the thirteenth name shows that Tab wraps round to the
  // first. Each name is noted before the key is sent, which makes the first entry the control that
  // had the focus when the window appeared.
  for (int i = 0; i < 13; ++i) {
    visited.push_back(fake.windows.focus()->state.name);
    fake.windows.focus()->userKey(platform::Key::Tab);
  }
  EXPECT_EQ(visited, (std::vector<std::string>{"Optimiser", "RAM1", "Auto", "RAM2", "Interval",
                                               "ALevel", "RAM3", "RAM4", "Cacher", "CPUAuto", "CPU",
                                               "CPUShow", "Optimiser"}));
}

TEST_F(StartUp, LoadingTheLayoutRunsNoHandler) {
  TForm1& f = start();
  // The layout checks CPUShow, whose click handler writes "n/a" after the stored caption; nothing
  // in the start-up writes that line again before the first CPU tick.
  EXPECT_EQ(f.Label6.caption(), "CPU usage:");
  EXPECT_EQ(control("Label6").state.text, "CPU usage:");
  // A pass would have changed the title, left a box or reserved memory.
  EXPECT_EQ(application->title(), "Tavorix");
  EXPECT_TRUE(fake.windows.messageBoxes.empty());
  // An optimising pass reserves memory, so zero reserved bytes means that none has run.
  EXPECT_EQ(fake.vm.reservedBytes(), 0u);
  EXPECT_EQ(f.caption(), "CorvaneSoft - Tavorix 1.0");
}

// A switch that starts its timer again when the system has none left: the toolkit's error is shown
// by the default display and the program goes on, the status timer ticking.
class NoTimerLeft : public ProgramFixture, public testing::WithParamInterface<const char*> {};

TEST_P(NoTimerLeft, ASwitchThatCannotStartItsTimerShowsTheErrorAndTheProgramGoesOn) {
  TForm1& f = start();
  fake::FakeControl& box = control(GetParam());
  box.userClick();  // off: its timer stops
  // The limit is read after the switch has stopped its timer. Read before, it would count that
  // timer too and leave a place free for it to start again.
  fake.eventLoop.setTimerLimit(fake.eventLoop.runningTimers());
  box.userClick();  // on again, with no timer left
  ASSERT_EQ(fake.windows.messageBoxes.size(), 1u);
  EXPECT_EQ(fake.windows.messageBoxes[0].text, "Pas assez de timers disponibles.");
  EXPECT_EQ(fake.windows.messageBoxes[0].caption, "Tavorix");
  EXPECT_EQ(fake.windows.messageBoxes[0].icon, platform::MessageIcon::Stop);
  EXPECT_FALSE(application->terminated());
  // One second is exactly one interval of Timer2, so the title is written by a status tick that
  // comes after the error.
  fake.advance(1000);
  EXPECT_EQ(application->title(), "Tavorix = 183 Mo") << "the status tick goes on";
  EXPECT_TRUE(f.Timer2.enabled());
}

INSTANTIATE_TEST_SUITE_P(Switches, NoTimerLeft, testing::Values("Auto", "CPUShow"));

using Closing = ProgramFixture;

TEST_F(Closing, TitleBarCloseStopsTheTimersAndEndsTheProgram) {
  TForm1& f = start();
  control("Optimiser");
  fake.windows.form().listener->nativeCloseRequested();
  EXPECT_TRUE(application->terminated());
  EXPECT_FALSE(f.Timer1.enabled());
  EXPECT_FALSE(f.Timer2.enabled());
}

TEST_F(Closing, TheTimersStopBeforeTheIconGoesAndTheProgramEndsAfter) {
  TForm1& f = start();
  bool deleted = false;
  // The hook is set once the form is up, so it misses the icon's Add and expects only the Delete
  // that closing causes.
  fake.watchedTray.onNotify = [&](platform::TrayOp op) {
    ASSERT_EQ(op, platform::TrayOp::Delete);
    deleted = true;
    // With Timer1 and Timer2 stopped first, none of their ticks can reach the tray once its icon
    // is gone. The application is marked as terminated only after the icon has been deleted.
    EXPECT_FALSE(f.Timer1.enabled());
    EXPECT_FALSE(f.Timer2.enabled());
    EXPECT_TRUE(f.Timer3.enabled()) << "left for the form's end";
    EXPECT_FALSE(application->terminated());
  };
  f.close();
  EXPECT_TRUE(deleted);
  EXPECT_TRUE(application->terminated());
}

TEST_F(Closing, EndOfSessionAnswersYesAndCloses) {
  start();
  control("Optimiser");
  // A yes lets the system go on ending the session, and the program must have closed itself by the
  // time the answer is given.
  EXPECT_TRUE(fake.windows.form().listener->nativeQueryEndSession());
  EXPECT_TRUE(application->terminated());
}

TEST_F(Closing, HideButtonOnlyHidesTheWindow) {
  TForm1& f = start();
  f.show();
  control("Cacher").userClick();
  EXPECT_FALSE(f.visible());
  // Both sides are checked, the form's own state and the fake window's, as the button has to
  // change the two together.
  EXPECT_FALSE(fake.windows.form().visible);
  EXPECT_FALSE(application->terminated());
}

TEST_F(Closing, EnterOnTheHideButtonHidesWithoutAPass) {
  TForm1& f = start();
  f.show();
  // Optimiser is the form's default button, but Enter must press the button that has the focus. If
  // it went to the default one, a pass would reserve memory and change the title.
  control("Cacher").userKey(platform::Key::Enter);
  EXPECT_FALSE(f.visible());
  EXPECT_EQ(fake.vm.reservedBytes(), 0u);
  EXPECT_EQ(application->title(), "Tavorix");
}

}  // namespace

namespace {

TEST(ProgramEntry, SamplerStartUpFailureEndsTheProgramBeforeAnyWindow) {
  fake::FakePlatform fake;
  // Without a system version the sampler cannot start. The failure comes before the form is
  // created, so the message box is the only thing the user sees.
  fake.sys.versionAvailable = false;
  EXPECT_EQ(tavorix::runProgram(fake), 1);
  EXPECT_FALSE(fake.windows.hasForm());
  ASSERT_EQ(fake.windows.messageBoxes.size(), 1u);
  EXPECT_EQ(fake.windows.messageBoxes[0].text, "Can't get the Windows version.");
  EXPECT_EQ(fake.windows.messageBoxes[0].icon, platform::MessageIcon::Stop);
}

// The layout arms all three timers; whichever of them finds no timer left, the form cannot be
// built: the error reaches the default display, the program ends with 1 and leaves nothing behind.
TEST(ProgramEntry, ATimerThatCannotStartWhileTheFormIsBuiltIsShownAndEndsTheProgram) {
  // With a limit of 0 the first timer fails, with 1 the second and with 2 the third. In the last
  // two cases, timers that did start have to be released again.
  for (std::size_t timersLeft : {0u, 1u, 2u}) {
    fake::FakePlatform fake;
    fake.eventLoop.setTimerLimit(timersLeft);
    // Starts at a value that the program does not return here, so a status left unwritten because
    // of an escaping exception cannot pass for the expected 1.
    int status = -1;
    EXPECT_NO_THROW(status = tavorix::runProgram(fake)) << timersLeft;
    EXPECT_EQ(status, 1) << timersLeft;
    ASSERT_EQ(fake.windows.messageBoxes.size(), 1u) << timersLeft;
    EXPECT_EQ(fake.windows.messageBoxes[0].text, "Pas assez de timers disponibles.");
    EXPECT_EQ(fake.windows.messageBoxes[0].caption, "Tavorix");
    EXPECT_EQ(fake.windows.messageBoxes[0].icon, platform::MessageIcon::Stop);
    EXPECT_FALSE(fake.windows.hasForm()) << timersLeft;
    EXPECT_FALSE(fake.trayArea.present()) << timersLeft;
    EXPECT_EQ(fake.eventLoop.runningTimers(), 0u) << "the timers that did start are gone";
  }
}

// A fake machine made by the program's entry, which keeps what it was told when the entry ends it.
struct TellingPlatform : fake::FakePlatform {
  // Kept by the test, outside the platform, because runEntry() destroys the platform before the
  // test can look at it.
  struct Told {
    std::vector<std::string> diagnostics;
    std::vector<fake::MessageBoxRecord> boxes;
  };
  explicit TellingPlatform(Told& told) : told(told) {}
  // A destructor's body runs before the base class is destroyed, so the fake's records can still
  // be copied out here.
  ~TellingPlatform() override { told = {sys.diagnostics, windows.messageBoxes}; }
  Told& told;
};

TEST(ProgramEntry, APlatformThatCannotBeMadeEndsTheProgramWithOneOnTheErrorOutput) {
  struct Case {
    const char* what;
    // Both cases throw, so the factory never reaches its return. That line only gives the function
    // a value of the right type.
    std::function<void()> fail;
    const char* told;
  };
  const Case cases[] = {
      {"the system's reason", [] { throw std::runtime_error("cannot open the display"); },
       "tavorix: cannot open the display\n"},
      {"an error of no known kind", [] { throw 42; }, "tavorix: the platform cannot be set up\n"},
  };
  for (const Case& c : cases) {
    // There is no platform to show a message box, so the error output is the only place for the
    // reason. Capturing starts anew for each case and ends when the text is fetched.
    testing::internal::CaptureStderr();
    const int status = tavorix::runEntry([&]() -> std::unique_ptr<platform::Platform> {
      c.fail();
      return nullptr;
    });
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.told) << c.what;
    EXPECT_EQ(status, 1) << c.what;
  }
}

TEST(ProgramEntry, AnErrorOfNoKnownKindEscapingTheRunIsToldAndEndsTheProgramWithOne) {
  TellingPlatform::Told told;
  const int status = tavorix::runEntry([&] {
    auto machine = std::make_unique<TellingPlatform>(told);
    // An int carries no message, so the entry has to supply its own. The text goes with the
    // "tavorix: " prefix to the diagnostics and without it to the message box.
    machine->eventLoop.queueStep([] { throw 42; });
    return machine;
  });
  EXPECT_EQ(status, 1);
  const std::string why = "the program ended on an unexpected error";
  EXPECT_EQ(told.diagnostics, std::vector<std::string>{"tavorix: " + why});
  ASSERT_EQ(told.boxes.size(), 1u);
  EXPECT_EQ(told.boxes[0].text, why);
  EXPECT_EQ(told.boxes[0].icon, platform::MessageIcon::Stop);
  EXPECT_THROW(platform::current(), std::logic_error) << "the platform is removed after the run";
}

TEST(ProgramEntry, AProgramThatEndsWellEndsTheEntryWithItsStatus) {
  TellingPlatform::Told told;
  const int status = tavorix::runEntry([&] {
    auto machine = std::make_unique<TellingPlatform>(told);
    // The step keeps a plain pointer because the owning one is handed back to the entry. The
    // object itself does not move, so the pointer is still good when the loop runs the step. The
    // window is looked up only then, since no form exists at this point.
    machine->eventLoop.queueStep(
        [raw = machine.get()] { raw->windows.form().listener->nativeCloseRequested(); });
    return machine;
  });
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(told.boxes.empty());
  EXPECT_TRUE(told.diagnostics.empty());
}

TEST(ProgramEntry, AFailingEventLoopEndsTheProgramWithOneAndSaysWhy) {
  fake::FakePlatform fake;
  // No step queued: the fake loop fails as soon as it runs.
  EXPECT_EQ(tavorix::runProgram(fake), 1);
  const std::string why = "fake event loop: no step left and no quit.";
  // The failure's own text reaches both the diagnostics and the message box, so it can be read
  // with or without a display.
  EXPECT_EQ(fake.sys.diagnostics, std::vector<std::string>{"tavorix: " + why});
  ASSERT_EQ(fake.windows.messageBoxes.size(), 1u);
  EXPECT_EQ(fake.windows.messageBoxes[0].text, why);
  EXPECT_EQ(fake.windows.messageBoxes[0].caption, "Tavorix");
}

}  // namespace
