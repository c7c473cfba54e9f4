// The three timers and the switches that keep the check boxes, the menu marks and the timers in
// step, driven through the stored layout's bindings on virtual time.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "program_fixture.h"
#include "ui/dial_icon.h"
#include "ui/tray_images.h"

namespace {

// A pass puts this text in the application title and leaves it there, so the title doubles as the
// trace that a pass ran, until a status tick writes the free figure over it.
constexpr const char* kOptimizing = "Optimizing...";

class Triggers : public ProgramFixture {
 protected:
  // Only the named timer runs, so that a tick's effect is its own.
  void runOnly(toolkit::Timer& timer) {
    // Timers are told apart by address. The chosen one is switched on even if it was off before,
    // the other two are switched off.
    for (toolkit::Timer* t : {&form->Timer1, &form->Timer2, &form->Timer3}) {
      t->setEnabled(t == &timer);
    }
  }

  // Takes fractions so that rounding can be tested: 9.5 becomes 9,961,472 bytes. The total stays
  // as it was.
  void setFree(double mb) {
    fake.memoryInfo.status.availPhys = static_cast<std::uint64_t>(mb * kMiB);
  }

  // Whether the time that passes runs a pass, seen from the title it leaves.
  bool passRunsWithin(std::uint64_t ms) {
    // The marker wipes out the title of an earlier pass. The title is read once, at the end of the
    // span, so a pass followed by a status tick without one would go unseen; callers keep the
    // condition constant over the span.
    application->setTitle("before");
    fake.advance(ms);
    return application->title() == kOptimizing;
  }

  std::string tip() const { return fake.trayArea.shown().szTip; }
  // On the fake backend the tray's icon handle points to a FakeIcon, which makes the cast valid.
  // Comparing the images rather than the handles checks what is drawn.
  const platform::Image& trayPicture() const {
    return static_cast<const fake::FakeIcon*>(fake.trayArea.shown().hIcon)->image;
  }
  std::size_t boxes() const { return fake.windows.messageBoxes.size(); }
};

// The largest amount a pass committed, in whole MB, tells which field it took.
std::uint64_t passAmountMb(const fake::FakeVirtualMemory& vm) {
  // The peak is used because a pass gives its memory back before the clock returns to the test. It
  // covers all passes so far, so the largest of them decides: one with RAM4 at 7 gives 7.
  return vm.peakCommittedBytes() / kMiB;
}

struct RegularCase {
  const char* what;
  double freeMb;
  int ram2;
  bool passes;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's description
// instead of the raw bytes of the struct.
void PrintTo(const RegularCase& c, std::ostream* out) {
  *out << c.what;
}

class RegularCheck : public Triggers, public ::testing::WithParamInterface<RegularCase> {};

// Free memory is rounded to whole MB first and then compared with a strict "below". 10.5 MB
// becomes 10, which is below 11, so a pass runs; 9.5 MB becomes 10, which is not below 10, so none
// does.
TEST_P(RegularCheck, RunsAPassOfRam2OnlyWhileFreeMemoryIsBelowIt) {
  TForm1& f = startWithAmounts();
  runOnly(f.Timer1);
  f.RAM2.setValue(GetParam().ram2);
  setFree(GetParam().freeMb);

  // The two calls share one clock: 4,999 ms without a pass, then the one millisecond that
  // completes the 5 s interval. Swapping or merging them would lose the check of the exact moment.
  EXPECT_FALSE(passRunsWithin(4999));
  EXPECT_EQ(passRunsWithin(1), GetParam().passes);
  if (GetParam().passes) {
    EXPECT_EQ(passAmountMb(fake.vm), static_cast<std::uint64_t>(f.RAM2.value()));
  }
  // The regular check compares only; the free figure is the status tick's.
  EXPECT_EQ(f.FreePhysMB, 0);
  EXPECT_EQ(f.Label2.caption(), "Free Physical Memory:");
  // And it goes on every interval.
  EXPECT_EQ(passRunsWithin(5000), GetParam().passes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RegularCheck,
    ::testing::Values(RegularCase{"plenty free", 200, 10, false},
                      RegularCase{"below the amount", 9, 10, true},
                      RegularCase{"equal is not below", 10, 10, false},
                      RegularCase{"a half rounds to even, 9.5 to 10", 9.5, 10, false},
                      RegularCase{"a half rounds to even, 10.5 to 10", 10.5, 11, true}));

TEST_F(Triggers, StatusTickWritesTitleFiguresBoundsLineAndTray) {
  TForm1& f = start();
  runOnly(f.Timer2);
  fake.advance(999);
  EXPECT_EQ(f.FreePhysMB, 0);
  EXPECT_EQ(tip(), "Tavorix");

  fake.advance(1);
  EXPECT_EQ(f.FreePhysMB, 183);
  EXPECT_EQ(f.TotalPhysMB, 512);
  EXPECT_EQ(application->title(), "Tavorix = 183 Mo");
  EXPECT_EQ(fake.windows.applicationTitle, "Tavorix = 183 Mo");
  EXPECT_EQ(f.Label2.caption(), "Free Physical Memory: 183 / 512 Mo");
  EXPECT_EQ(tip(), "Tavorix = 183 Mo");
  EXPECT_EQ(trayPicture(), tavorix::dialIcon(16));

  // Less memory: the bounds follow, values already in the fields stay as they are.
  f.RAM1.setValue(400);
  fake.memoryInfo.set(300 * kMiB, 20 * kMiB);
  fake.advance(1000);
  for (toolkit::SpinEdit* field : {&f.RAM1, &f.RAM2, &f.RAM3, &f.RAM4}) {
    EXPECT_EQ(field->maxValue(), 300) << field->name();
  }
  EXPECT_EQ(f.RAM1.value(), 400);
  EXPECT_EQ(f.RAM1.text(), "400");
  EXPECT_EQ(application->title(), "Tavorix = 20 Mo");
  EXPECT_EQ(trayPicture(), tavorix::trayImage(20));
}

// The separator is a string, not a character, since some locales use one that takes several bytes
// in UTF-8.
struct LineCase {
  const char* what;
  const char* separator;
  std::uint64_t totalBytes;
  double freeMb;
  const char* line;
};

void PrintTo(const LineCase& c, std::ostream* out) {
  *out << c.what;
}

class MemoryLine : public Triggers, public ::testing::WithParamInterface<LineCase> {};

TEST_P(MemoryLine, GroupsDigitsWithTheUsersSeparator) {
  fake.sys.thousands = GetParam().separator;
  // This writes both figures, with 0 as the free one, so setFree() has to follow it; in the other
  // order the case's free amount would be lost.
  fake.memoryInfo.set(GetParam().totalBytes, 0);
  setFree(GetParam().freeMb);
  TForm1& f = start();
  runOnly(f.Timer2);
  fake.advance(1000);
  EXPECT_EQ(f.Label2.caption(), GetParam().line);
}

// Bytes are rounded to whole MB before the digits are grouped in threes from the right, so
// 1,234,567 takes two separators. An exact half goes to the even neighbour: 511.5 gives 512 and
// 1,000.5 gives 1,000, while one byte more gives 1,001.
INSTANTIATE_TEST_SUITE_P(
    Cases, MemoryLine,
    ::testing::Values(
        LineCase{"three digits need no separator", ",", 511 * kMiB, 183,
                 "Free Physical Memory: 183 / 511 Mo"},
        LineCase{"comma", ",", 24'000 * kMiB, 1'234, "Free Physical Memory: 1,234 / 24,000 Mo"},
        LineCase{"exactly a thousand", ".", 1'000 * kMiB, 1'000,
                 "Free Physical Memory: 1.000 / 1.000 Mo"},
        LineCase{"narrow no-break space, three bytes", "\u202F", 1'234'567 * kMiB, 12'345,
                 "Free Physical Memory: 12\u202F345 / 1\u202F234\u202F567 Mo"},
        LineCase{"apostrophe of Swiss locales", "\u2019", 65'536 * kMiB, 4'096,
                 "Free Physical Memory: 4\u2019096 / 65\u2019536 Mo"},
        LineCase{"no separator at all", "", 16'384 * kMiB, 2'048,
                 "Free Physical Memory: 2048 / 16384 Mo"},
        LineCase{"nothing free prints 0", ",", 512 * kMiB, 0, "Free Physical Memory: 0 / 512 Mo"},
        LineCase{"a total short of half a MB prints 0", ",", kMiB / 2 - 1, 0,
                 "Free Physical Memory: 0 / 0 Mo"},
        LineCase{"a total half way goes to the even 512", ",", 511 * kMiB + kMiB / 2, 0,
                 "Free Physical Memory: 0 / 512 Mo"},
        LineCase{"a total half way goes to the even 1,000", ",", 1'000 * kMiB + kMiB / 2, 0,
                 "Free Physical Memory: 0 / 1,000 Mo"},
        LineCase{"a byte past half way goes up", ",", 1'000 * kMiB + kMiB / 2 + 1, 0,
                 "Free Physical Memory: 0 / 1,001 Mo"}));

struct AlarmCase {
  const char* what;
  bool alarmOn;
  int ram3;
  double freeMb;
  bool passes;
};

void PrintTo(const AlarmCase& c, std::ostream* out) {
  *out << c.what;
}

class AlarmCheck : public Triggers, public ::testing::WithParamInterface<AlarmCase> {};

// Unlike the regular check, the alarm includes equality: 5 MB free at level 5 runs a pass. The
// rounding comes first here too, so 0.5 MB counts as 0 and sets off level 0, while 1 MB does not.
TEST_P(AlarmCheck, RunsAPassOfRam4EverySecondAtOrBelowTheAlarmLevel) {
  TForm1& f = startWithAmounts();
  runOnly(f.Timer2);
  f.ALevel.setChecked(GetParam().alarmOn);
  f.RAM3.setValue(GetParam().ram3);
  setFree(GetParam().freeMb);

  // Three ticks show that the alarm keeps no memory of having fired: as long as the figure stays
  // at or below the level, the next tick runs another pass.
  for (int second = 1; second <= 3; ++second) {
    // This works with the status timer running because a tick writes the figure into the title
    // first and runs the pass after it, so the pass's text is the one left.
    EXPECT_EQ(passRunsWithin(1000), GetParam().passes) << "second " << second;
    // The tray shows the pass's title for the second after it, and the figure from before it.
    EXPECT_EQ(tip(), GetParam().passes ? kOptimizing : application->title());
    // The picture is made from the figure read at the start of the tick, while the tip copies the
    // title as the pass left it.
    EXPECT_EQ(trayPicture(), tavorix::trayImage(f.FreePhysMB));
  }
  if (GetParam().passes) {
    EXPECT_EQ(passAmountMb(fake.vm), 7u);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AlarmCheck,
    ::testing::Values(AlarmCase{"level 0, nothing free", true, 0, 0.0, true},
                      AlarmCase{"level 0, less than half a MB rounds to 0", true, 0, 0.49, true},
                      AlarmCase{"level 0, exactly half a MB rounds to 0", true, 0, 0.5, true},
                      AlarmCase{"level 0, one MB free", true, 0, 1.0, false},
                      AlarmCase{"at the level", true, 5, 5.0, true},
                      AlarmCase{"above the level", true, 5, 6.0, false},
                      AlarmCase{"switched off", false, 5, 0.0, false}));

// The first tick reads 4, at or below the level of 5, runs the pass and then copies its title to
// the tray. The second reads 50, runs none, and so both texts go back to the figure.
TEST_F(Triggers, TipReadsOptimizingOnlyForTheSecondAfterAnAlarmPass) {
  TForm1& f = startWithAmounts();
  runOnly(f.Timer2);
  f.RAM3.setValue(5);
  setFree(4);
  fake.advance(1000);
  EXPECT_EQ(tip(), kOptimizing);
  EXPECT_EQ(application->title(), kOptimizing);
  setFree(50);
  fake.advance(1000);
  EXPECT_EQ(tip(), "Tavorix = 50 Mo");
  EXPECT_EQ(application->title(), "Tavorix = 50 Mo");
}

TEST_F(Triggers, TitleFollowsEverySecondWhileMonitoringAndKeepsItsTextWhileOff) {
  TForm1& f = start();
  fake.advance(1000);
  EXPECT_EQ(application->title(), "Tavorix = 183 Mo");
  setFree(100);
  fake.advance(1000);
  EXPECT_EQ(application->title(), "Tavorix = 100 Mo");

  // The handler is called directly and flips monitoring, so the second call below switches it on
  // again. While it is off, ten seconds pass without a new reading, and FreePhysMB stays at 100.
  f.DisableClick(f.Disable);
  setFree(50);
  fake.advance(10'000);
  EXPECT_EQ(application->title(), "Tavorix = 100 Mo");
  EXPECT_EQ(f.FreePhysMB, 100);

  f.DisableClick(f.Disable);
  fake.advance(1000);
  EXPECT_EQ(application->title(), "Tavorix = 50 Mo");
}

// The order inside a status tick is what this pins down: title, pass, tray. An error in the pass
// leaves the tick before the tray step, is reported in a box and does not stop the timer.
TEST_F(Triggers, AFailingAlarmPassSkipsTheTrayRefreshAndTheTimersTickOn) {
  TForm1& f = startWithAmounts();
  runOnly(f.Timer2);
  f.RAM3.setValue(5);
  setFree(4);
  // The pass wants the 7 MB of RAM4, so a limit of 1 MB makes its commit fail.
  fake.vm.commitLimit = kMiB;
  const std::size_t trayCalls = fake.trayArea.calls.size();

  fake.advance(1000);
  ASSERT_EQ(boxes(), 1u);
  EXPECT_EQ(fake.windows.messageBoxes[0].text, "Mémoire insuffisante.");
  // The box takes the current title as its caption, which shows that the pass had set its title
  // before it failed.
  EXPECT_EQ(fake.windows.messageBoxes[0].caption, kOptimizing);
  EXPECT_EQ(fake.trayArea.calls.size(), trayCalls);
  EXPECT_EQ(tip(), "Tavorix");
  EXPECT_TRUE(f.Timer2.enabled());

  // Memory back: the next tick runs whole.
  setFree(50);
  // The commit limit is still 1 MB. This tick succeeds because 50 MB is above the level, so no
  // pass is tried.
  fake.advance(1000);
  EXPECT_EQ(boxes(), 1u);
  EXPECT_EQ(tip(), "Tavorix = 50 Mo");
}

TEST_F(Triggers, AFailingRegularPassLeavesTimer1Running) {
  TForm1& f = startWithAmounts();
  runOnly(f.Timer1);
  setFree(1);
  fake.vm.commitLimit = kMiB;
  fake.advance(5000);
  EXPECT_EQ(boxes(), 1u);
  EXPECT_TRUE(f.Timer1.enabled());
  fake.advance(5000);
  // Both ticks fail, and each opens its own box because the first one was closed before the second
  // tick.
  EXPECT_EQ(boxes(), 2u);
}

struct CpuCase {
  const char* what;
  double loadPercent;
  int threshold;
  bool autoOn;
  bool cpuAutoOn;
  bool timer1Runs;
  const char* line;
};

void PrintTo(const CpuCase& c, std::ostream* out) {
  *out << c.what;
}

class CpuCheck : public Triggers, public ::testing::WithParamInterface<CpuCase> {};

// Timer1 runs when Auto is on, unless CPUAuto is on too and the load has reached the threshold.
// Equality counts as busy, so 40% at a threshold of 40 holds it back, and a threshold of 0 does so
// even at 0% load.
TEST_P(CpuCheck, HoldsTimer1BackOnlyWhenBusyAndAskedTo) {
  TForm1& f = start();
  runOnly(f.Timer3);
  f.CPU.setValue(GetParam().threshold);
  f.CPUAuto.setChecked(GetParam().cpuAutoOn);
  f.Auto.setChecked(GetParam().autoOn);
  processor.setLoad(GetParam().loadPercent);
  // The first sample has no earlier one to measure from; the second gives the load.
  fake.advance(2000);

  EXPECT_EQ(f.Timer1.enabled(), GetParam().timer1Runs);
  EXPECT_EQ(f.Label6.caption(), GetParam().line);
  // The switch and its mark are the user's, never the CPU check's.
  EXPECT_EQ(f.Auto.checked(), GetParam().autoOn);
  EXPECT_EQ(f.Regularly.checked(), GetParam().autoOn);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CpuCheck,
    ::testing::Values(
        CpuCase{"below the threshold", 25, 40, true, true, true, "CPU usage: 25%"},
        CpuCase{"at the threshold, held back", 40, 40, true, true, false, "CPU usage: 40%"},
        CpuCase{"above, held back", 87.5, 40, true, true, false, "CPU usage: 88%"},
        CpuCase{"above, not asked to hold back", 87.5, 40, true, false, true, "CPU usage: 88%"},
        CpuCase{"below, regular switch off", 25, 40, false, true, false, "CPU usage: 25%"},
        CpuCase{"above, regular switch off", 90, 40, false, false, false, "CPU usage: 90%"},
        CpuCase{"threshold 0 is always busy", 0, 0, true, true, false, "CPU usage: 0%"},
        CpuCase{"a half rounds to even, down", 12.5, 40, true, true, true, "CPU usage: 12%"},
        CpuCase{"a half rounds to even, up", 37.5, 40, true, true, true, "CPU usage: 38%"},
        CpuCase{"above all, shown as 100", 130, 40, true, true, false, "CPU usage: 100%"},
        CpuCase{"below nothing, shown as 0", -20, 40, true, true, true, "CPU usage: 0%"},
        CpuCase{"below nothing is below a threshold of 0, though shown as 0", -20, 0, true, true,
                true, "CPU usage: 0%"}));

TEST_F(Triggers, Timer1FollowsAutoAgainOnTheFirstCpuTickBelowTheThreshold) {
  TForm1& f = start();
  runOnly(f.Timer3);
  // runOnly() stopped Timer1; it is started again so that the hold-back has something to stop.
  f.Timer1.setEnabled(true);
  processor.setLoad(90);
  fake.advance(2000);
  EXPECT_FALSE(f.Timer1.enabled());
  processor.setLoad(10);
  // One tick is enough now, since the previous sample is there to measure from. The hold-back
  // changed only the enabled state, so the interval is still 5 s afterwards.
  fake.advance(1000);
  EXPECT_TRUE(f.Timer1.enabled());
  EXPECT_EQ(f.Timer1.interval(), 5000u);
}

TEST_F(Triggers, ASamplerErrorSkipsTheHoldBackAndTheLineAndTheTimerTicksOn) {
  TForm1& f = start();
  runOnly(f.Timer3);
  f.Timer1.setEnabled(true);
  processor.setLoad(90);
  fake.advance(2000);
  ASSERT_FALSE(f.Timer1.enabled());
  ASSERT_EQ(f.Label6.caption(), "CPU usage: 90%");

  // A block without the Processor object; the load drops meanwhile.
  fake.reg.performanceData = [](const std::string&) {
    return PerfBlockMaker::make({otherObject(2, {0})}, 0);
  };
  processor.setLoad(10);
  // Three failing ticks give three boxes, each closed before the next tick. The load is already
  // down to 10%, yet Timer1 stays off: the error ends the tick before the load is compared.
  fake.advance(3000);
  EXPECT_EQ(boxes(), 3u);
  EXPECT_EQ(fake.windows.messageBoxes.back().text,
            "Unable to locate the \"Processor\" performance object.");
  EXPECT_FALSE(f.Timer1.enabled());
  EXPECT_EQ(f.Label6.caption(), "CPU usage: 90%");
  EXPECT_TRUE(f.Timer3.enabled());

  // The failed ticks leave the last good sample in place. The next one measures from it, over four
  // seconds spent wholly at 10%, so a single tick gives the figure.
  fake.reg.performanceData = [this](const std::string&) { return processor.block(); };
  fake.advance(1000);
  EXPECT_EQ(boxes(), 3u);
  EXPECT_TRUE(f.Timer1.enabled());
  EXPECT_EQ(f.Label6.caption(), "CPU usage: 10%");
}

TEST_F(Triggers, ASamplerFailingBehindItsOpenBoxOpensNoSecondBoxAndTheStatusGoesOn) {
  TForm1& f = start();
  fake.reg.performanceData = [](const std::string&) {
    return PerfBlockMaker::make({otherObject(2, {0})}, 0);
  };
  std::vector<std::string> titlesWhileOpen;
  bool open = false;
  // The hook runs while the box is open and moves the clock on, so Timer3 ticks again inside its
  // own unfinished tick. Those ten failures go to the diagnostics instead of to boxes.
  fake.windows.whileMessageBoxOpen = [&](const fake::MessageBoxRecord&) {
    // Keeps the hook from nesting if a second box does open; that box is still recorded, so the
    // count below would show it.
    if (open) return;
    open = true;
    for (int second = 0; second < 10; ++second) {
      // A different figure each second, 100 to 109, proves that the titles come from fresh status
      // ticks.
      setFree(100 + second);
      fake.advance(1000);
      titlesWhileOpen.push_back(application->title());
    }
    open = false;
  };
  fake.advance(1000);

  ASSERT_EQ(boxes(), 1u);
  EXPECT_EQ(fake.windows.messageBoxes[0].text,
            "Unable to locate the \"Processor\" performance object.");
  ASSERT_EQ(fake.sys.diagnostics.size(), 10u);
  EXPECT_EQ(fake.sys.diagnostics.back(), "Unable to locate the \"Processor\" performance object.");
  // The status tick went on behind the box.
  ASSERT_EQ(titlesWhileOpen.size(), 10u);
  EXPECT_EQ(titlesWhileOpen.front(), "Tavorix = 100 Mo");
  EXPECT_EQ(titlesWhileOpen.back(), "Tavorix = 109 Mo");
  EXPECT_TRUE(f.Timer3.enabled());

  // Closed, the next failing tick shows its box again.
  fake.advance(1000);
  // The hook runs for this box too and lets ten more failing seconds pass behind it, still without
  // a third box.
  EXPECT_EQ(boxes(), 2u);
}

TEST_F(Triggers, IntervalZeroStopsRegularOptimisationAndFiveStartsItAgain) {
  TForm1& f = start();
  // The field counts seconds: 5 sets Timer1 to 5,000 ms. 0 switches the regular check off
  // altogether, together with its box and its menu mark.
  f.Interval.nativeTextEdited("0");
  EXPECT_FALSE(f.Auto.checked());
  EXPECT_FALSE(f.Timer1.enabled());
  EXPECT_FALSE(f.Regularly.checked());
  EXPECT_EQ(f.Timer1.interval(), 0u);

  f.Interval.nativeTextEdited("5");
  EXPECT_TRUE(f.Auto.checked());
  EXPECT_TRUE(f.Timer1.enabled());
  EXPECT_TRUE(f.Regularly.checked());
  EXPECT_EQ(f.Timer1.interval(), 5000u);

  // A new interval restarts the count: 12 s from the change, not from start-up.
  runOnly(f.Timer1);
  setFree(1);
  // Three seconds of the old interval are used up. If they still counted, the pass would come 9 s
  // after the change and the check at 11,999 ms would fail.
  fake.advance(3000);
  f.Interval.nativeTextEdited("12");
  EXPECT_FALSE(passRunsWithin(11'999));
  EXPECT_TRUE(passRunsWithin(1));
}

// A switch shown twice, flipped from either place: both places and Timer1 follow.
struct SwitchCase {
  const char* what;
  std::function<void(TForm1&)> flip;
  std::function<bool(TForm1&)> box;
  std::function<bool(TForm1&)> mark;
  // False for the alarm switch, which acts inside the status tick: Timer1 has to stay on through
  // all its flips.
  bool drivesTimer1;
};

void PrintTo(const SwitchCase& c, std::ostream* out) {
  *out << c.what;
}

class Switch : public Triggers, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(Switch, KeepsBoxMarkAndTimer1InStep) {
  TForm1& f = start();
  const SwitchCase& c = GetParam();
  // The first flip must give false because both switches start out on; the next two show that
  // flipping works in both directions.
  for (bool expected : {false, true, false}) {
    c.flip(f);
    EXPECT_EQ(c.box(f), expected);
    EXPECT_EQ(c.mark(f), expected);
    EXPECT_EQ(f.Timer1.enabled(), c.drivesTimer1 ? expected : true);
  }
}

bool autoBox(TForm1& f) {
  return f.Auto.checked();
}
bool regularlyMark(TForm1& f) {
  return f.Regularly.checked();
}
bool alarmBox(TForm1& f) {
  return f.ALevel.checked();
}
bool alarmMark(TForm1& f) {
  return f.AtAlarmLevel.checked();
}

INSTANTIATE_TEST_SUITE_P(Cases, Switch,
                         ::testing::Values(SwitchCase{"regular, clicking the box",
                                                      [](TForm1& f) { f.Auto.nativeClick(); },
                                                      autoBox, regularlyMark, true},
                                           SwitchCase{"regular, choosing the menu item",
                                                      [](TForm1& f) { f.Regularly.click(); },
                                                      autoBox, regularlyMark, true},
                                           SwitchCase{"alarm, clicking the box",
                                                      [](TForm1& f) { f.ALevel.nativeClick(); },
                                                      alarmBox, alarmMark, false},
                                           SwitchCase{"alarm, choosing the menu item",
                                                      [](TForm1& f) { f.AtAlarmLevel.click(); },
                                                      alarmBox, alarmMark, false}));

TEST_F(Triggers, AnAlarmSwitchedOffFromTheMenuRunsNoPass) {
  TForm1& f = startWithAmounts();
  runOnly(f.Timer2);
  f.RAM3.setValue(5);
  setFree(4);
  f.AtAlarmLevel.click();
  // Free memory stays at 4, under the level of 5, throughout, so the switch alone decides. A pass
  // in the third second would show in the title.
  EXPECT_FALSE(passRunsWithin(3000));
  f.AtAlarmLevel.click();
  EXPECT_TRUE(passRunsWithin(1000));
}

TEST_F(Triggers, HidingTheCpuLineStopsTheCheckAndLeavesTimer1AsItWas) {
  TForm1& f = start();
  processor.setLoad(90);
  fake.advance(2000);
  ASSERT_FALSE(f.Timer1.enabled());

  f.CPUShow.nativeClick();
  EXPECT_EQ(f.Label6.caption(), "CPU usage: n/a");
  EXPECT_FALSE(f.Timer3.enabled());
  const toolkit::Control* const thresholdControls[] = {&f.CPU, &f.CPUAuto, &f.Label7};
  for (const toolkit::Control* greyed : thresholdControls) {
    EXPECT_FALSE(greyed->enabled()) << greyed->name();
  }
  // Hiding the line does not release the hold-back: Timer1 was stopped by the busy CPU and stays
  // stopped through the pause.
  EXPECT_FALSE(f.Timer1.enabled());
  fake.advance(5000);
  EXPECT_EQ(f.Label6.caption(), "CPU usage: n/a");

  f.CPUShow.nativeClick();
  EXPECT_EQ(f.Label6.caption(), "CPU usage: n/a");
  EXPECT_TRUE(f.Timer3.enabled());
  for (const toolkit::Control* active : thresholdControls) {
    EXPECT_TRUE(active->enabled()) << active->name();
  }
  // Showing the line again starts Timer1 at once, before any new CPU tick; the caption has to wait
  // for that tick.
  EXPECT_TRUE(f.Timer1.enabled());
  // The first reading after the pause covers the whole pause: 5 s at 90 %, then 1 s at 25 %.
  processor.setLoad(25);
  fake.advance(1000);
  // The average over the six seconds since the last sample is (5 × 90 + 1 × 25) / 6 = 79.2, shown
  // as 79.
  EXPECT_EQ(f.Label6.caption(), "CPU usage: 79%");
}

}  // namespace
