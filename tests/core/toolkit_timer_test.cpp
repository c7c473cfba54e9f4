// Timers: ticks, restarts on a new setting, no ticks without a reason, the timer limit, errors,
// and the tick rules around busy handlers, modal loops and error boxes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/fake/fake_platform.h"
#include "toolkit/application.h"
#include "toolkit/errors.h"
#include "toolkit/timer.h"
#include "toolkit_fixture.h"

namespace {

using ::testing::ElementsAre;

// The constructor sets the handler at virtual time 0 and the timer starts enabled with an interval
// of 1000, so every test here begins with a first tick due at 1000 unless it changes a setting
// before that.
class TimerTest : public ::testing::Test {
 protected:
  TimerTest() {
    // The title becomes the caption of the error boxes, which the failing tick test compares.
    application.setTitle("Tavorix");
    timer.setOnTimer([this](toolkit::Component& sender) {
      EXPECT_EQ(&sender, &timer);
      ticks.push_back(machine.eventLoop.now());
    });
  }

  // Members are destroyed in reverse order, so the timer goes before the application and the
  // platform it was built after. Keep the platform first.
  fake::FakePlatform machine;
  toolkit::Application application{machine};
  toolkit::Timer timer{"Timer1"};
  std::vector<std::uint64_t> ticks;  // virtual time of each tick
};

TEST_F(TimerTest, TicksOnceAnInterval) {
  EXPECT_TRUE(timer.enabled());
  EXPECT_EQ(timer.interval(), 1000u);
  // The last 500 units do not fill an interval, so they add no fourth tick.
  machine.advance(3500);
  EXPECT_THAT(ticks, ElementsAre(1000, 2000, 3000));
}

TEST_F(TimerTest, ANewIntervalRestartsTheCount) {
  machine.advance(600);
  // The 600 units already counted are thrown away: the next tick comes at 600 + 500 = 1100, not at
  // 1000. The tick at 1600 falls exactly on the end of the advance and still counts.
  timer.setInterval(500);
  machine.advance(1000);
  EXPECT_THAT(ticks, ElementsAre(1100, 1600));
}

TEST_F(TimerTest, DisablingAndEnablingAgainRestartsTheCount) {
  machine.advance(600);
  timer.setEnabled(false);
  machine.advance(600);
  // Enabled again at 1200, the timer needs a full interval from there, so its tick is at 2200.
  // Nothing remains of the 600 units counted before the pause.
  timer.setEnabled(true);
  machine.advance(1000);
  EXPECT_THAT(ticks, ElementsAre(2200));
}

TEST_F(TimerTest, ANewHandlerRestartsTheCount) {
  machine.advance(600);
  int other = 0;
  timer.setOnTimer([&other](toolkit::Component&) { ++other; });
  // The new handler arrives at 600, so its first tick is due at 1600. Stopping at 1599 and then
  // moving one unit proves both that it is not early and that it is not late.
  machine.advance(999);
  EXPECT_EQ(other, 0);
  machine.advance(1);
  EXPECT_EQ(other, 1);
}

TEST_F(TimerTest, SettingTheCurrentValueChangesNothing) {
  machine.advance(600);
  // Both setters are given the values already in force, which must not restart the count. A
  // restart here would move the tick from 1000 to 1600.
  timer.setInterval(1000);
  timer.setEnabled(true);
  machine.advance(400);
  EXPECT_THAT(ticks, ElementsAre(1000));
}

TEST_F(TimerTest, NoTicksWhenDisabledWithIntervalZeroOrWithoutHandler) {
  timer.setEnabled(false);
  machine.advance(5000);
  EXPECT_TRUE(ticks.empty());

  // Enabled and with a handler, the timer still must not take a system timer when its interval is
  // 0. The running count is checked as well as the ticks, since an idle system timer would use up
  // a limited resource.
  timer.setInterval(0);
  timer.setEnabled(true);
  machine.advance(5000);
  EXPECT_TRUE(ticks.empty());
  EXPECT_EQ(machine.eventLoop.runningTimers(), 0u);

  toolkit::Timer bare("Bare");
  machine.advance(5000);
  EXPECT_EQ(machine.eventLoop.runningTimers(), 0u) << "no handler, no system timer";
}

TEST_F(TimerTest, NoTimerLeftFailsWithTheToolkitsText) {
  // The fixture's timer is already running and fills the limit of 1. Setting a handler is what
  // makes the second timer ask for a system timer, so the error comes out of that call and not out
  // of its constructor.
  machine.eventLoop.setTimerLimit(1);
  toolkit::Timer second("Timer2");
  try {
    second.setOnTimer([](toolkit::Component&) {});
    FAIL() << "no error";
  } catch (const toolkit::OutOfResourcesError& error) {
    EXPECT_STREQ(error.what(), "Pas assez de timers disponibles");
  }
  // The failed start leaves the setting as it was: the timer stays enabled although no system
  // timer runs for it.
  EXPECT_TRUE(second.enabled());
  machine.advance(1000);
  EXPECT_THAT(ticks, ElementsAre(1000)) << "the running timer goes on";
}

TEST_F(TimerTest, RestartingARunningTimerAtTheLimitSucceeds) {
  machine.eventLoop.setTimerLimit(1);
  // A restart must reuse or give back its own system timer first. One that claimed a second before
  // releasing the first would fail at the limit of 1.
  EXPECT_NO_THROW(timer.setInterval(300));
  machine.advance(300);
  EXPECT_THAT(ticks, ElementsAre(300));
}

TEST_F(TimerTest, AnErrorInATickIsShownAndTheTimerKeepsTicking) {
  timer.setOnTimer([this](toolkit::Component&) {
    ticks.push_back(machine.eventLoop.now());
    throw toolkit::OutOfMemoryError();
  });
  machine.advance(3000);
  EXPECT_EQ(ticks.size(), 3u);
  // An exception from a handler is caught, shown in a box and does not stop the timer, so three
  // ticks give three boxes.
  ASSERT_EQ(machine.windows.messageBoxes.size(), 3u);
  EXPECT_EQ(machine.windows.messageBoxes[0].text, "Mémoire insuffisante.");
  EXPECT_EQ(machine.windows.messageBoxes[0].caption, "Tavorix");
}

TEST_F(TimerTest, AHandlerMayReplaceItselfWhileItRuns) {
  int replaced = 0;
  timer.setOnTimer([this, &replaced](toolkit::Component&) {
    // The handler replaces itself in mid-call, so the timer must cope with a new handler while the
    // old one is still running. The change restarts the count at 1000, which gives the new handler
    // its single tick at 2000.
    timer.setOnTimer([&replaced](toolkit::Component&) { ++replaced; });
  });
  machine.advance(2000);
  EXPECT_EQ(replaced, 1);
}

TEST_F(TimerTest, AHandlerBusyForSeveralIntervalsIsFollowedByOneTick) {
  timer.setOnTimer([this](toolkit::Component&) {
    ticks.push_back(machine.eventLoop.now());
    // The first tick keeps the handler busy from 1000 to 4500. The ticks due at 2000, 3000 and
    // 4000 merge into one that follows at 4500, and the next is counted from there, at 5500. The
    // time spent inside the handler is part of the 6000 advanced.
    if (ticks.size() == 1) machine.eventLoop.elapse(3500);
  });
  machine.advance(6000);
  EXPECT_THAT(ticks, ElementsAre(1000, 4500, 5500));
}

TEST_F(TimerTest, AHandlerIsNotEnteredAgainFromItsOwnMessageBox) {
  toolkit::Timer other("Timer2");
  std::vector<std::uint64_t> otherTicks;
  other.setOnTimer([&](toolkit::Component&) { otherTicks.push_back(machine.eventLoop.now()); });
  int depth = 0;
  int deepest = 0;
  timer.setOnTimer([&](toolkit::Component&) {
    ticks.push_back(machine.eventLoop.now());
    ++depth;
    deepest = std::max(deepest, depth);
    // Only the first tick opens the box; a later one would run the nested advance again.
    if (ticks.size() == 1) {
      machine.windows.messageBox("Busy", "Tavorix", platform::MessageIcon::Stop);
    }
    --depth;
  });
  // This plays the modal loop: with the box open from 1000 to 6000, the loop goes on dispatching.
  // The other timer ticks throughout, while this one drops its ticks because its handler has not
  // returned.
  machine.windows.whileMessageBoxOpen = [this](const fake::MessageBoxRecord&) {
    machine.advance(5000);
  };
  machine.advance(7000);
  EXPECT_EQ(deepest, 1);
  EXPECT_THAT(ticks, ElementsAre(1000, 7000)) << "the ticks due inside the box are dropped";
  EXPECT_THAT(otherTicks, ElementsAre(1000, 2000, 3000, 4000, 5000, 6000, 7000));
}

TEST_F(TimerTest, EveryTimerTicksOnWhileATicksErrorBoxIsOpen) {
  toolkit::Timer second("Timer2");
  toolkit::Timer third("Timer3");
  int secondTicks = 0;
  int thirdTicks = 0;
  second.setOnTimer([&](toolkit::Component&) { ++secondTicks; });
  third.setOnTimer([&](toolkit::Component&) { ++thirdTicks; });
  timer.setOnTimer([this](toolkit::Component&) {
    ticks.push_back(machine.eventLoop.now());
    // Only the first tick fails, so exactly one box opens. As the handler has already left by
    // then, its timer does not count as busy and ticks at 2000 to 6000 inside the box, unlike in
    // the test before.
    if (ticks.size() == 1) throw toolkit::OutOfMemoryError();
  });
  // Starts at -1 so that a box that never opened cannot be taken for one opened before any tick.
  int ticksBeforeBox = -1;
  machine.windows.whileMessageBoxOpen = [&](const fake::MessageBoxRecord&) {
    ticksBeforeBox = static_cast<int>(ticks.size());
    machine.advance(5000);
  };
  machine.advance(1000);
  ASSERT_EQ(machine.windows.messageBoxes.size(), 1u);
  EXPECT_EQ(ticksBeforeBox, 1) << "the box opens after the handler returned";
  EXPECT_THAT(ticks, ElementsAre(1000, 2000, 3000, 4000, 5000, 6000));
  EXPECT_EQ(secondTicks, 6);
  EXPECT_EQ(thirdTicks, 6);
}

TEST_F(TimerTest, AHandlerMayDestroyItsOwnTimer) {
  auto doomed = std::make_unique<toolkit::Timer>("Doomed");
  int entered = 0;
  doomed->setOnTimer([&](toolkit::Component&) {
    ++entered;
    // The timer is gone before the exception leaves the handler, so the code that catches it must
    // not touch the timer again. The error still gets its box, and no second tick follows in the
    // 3000 units.
    doomed.reset();
    throw toolkit::OutOfMemoryError();
  });
  machine.advance(3000);
  EXPECT_EQ(entered, 1);
  EXPECT_EQ(machine.windows.messageBoxes.size(), 1u) << "its error is still shown";
}

TEST_F(TimerTest, ATickFailingEverySecondOpensOneBoxAtATime) {
  timer.setOnTimer([this](toolkit::Component&) {
    ticks.push_back(machine.eventLoop.now());
    throw std::runtime_error("no performance data");
  });
  bool first = true;
  machine.windows.whileMessageBoxOpen = [&](const fake::MessageBoxRecord&) {
    // The click's error opens a second box, which calls this hook again. Without the flag each box
    // would advance the clock once more.
    if (!first) return;
    first = false;
    machine.advance(4500);
    // A click's error while the tick's box is open is shown as always.
    application.guard([] { throw std::runtime_error("refused"); });
    machine.advance(5500);
  };
  machine.advance(1000);
  // One tick at 1000 opens the box, four follow up to 5500 and six more up to 11000. The ten that
  // fail while the box is open go to the diagnostics, so the boxes are the first tick's and the
  // click's.
  EXPECT_EQ(ticks.size(), 11u);
  EXPECT_EQ(machine.eventLoop.now(), 11000u);
  ASSERT_EQ(machine.windows.messageBoxes.size(), 2u);
  EXPECT_EQ(machine.windows.messageBoxes[0].text, "no performance data.");
  EXPECT_EQ(machine.windows.messageBoxes[1].text, "refused.");
  EXPECT_EQ(machine.sys.diagnostics.size(), 10u);
  EXPECT_EQ(machine.sys.diagnostics.front(), "no performance data.");

  machine.advance(1000);
  EXPECT_EQ(machine.windows.messageBoxes.size(), 3u)
      << "once the box is closed, the next one shows";
}

struct OpenBoxCase {
  const char* what;
  bool openedByATick;  // else by another handler's error, as the start-up box is
  const char* openText;
  const char* tickText;  // of a tick failing every second while that box is open
  std::vector<std::string> boxes;
  std::size_t diagnostics;
};

void PrintTo(const OpenBoxCase& c, std::ostream* out) {
  *out << c.what;
}

class TickErrorBehindAnOpenBox : public TimerTest,
                                 public ::testing::WithParamInterface<OpenBoxCase> {};

TEST_P(TickErrorBehindAnOpenBox, GetsABoxOnlyForATextNoOpenBoxShows) {
  const OpenBoxCase& c = GetParam();
  toolkit::Timer failing("Timer3");
  failing.setEnabled(false);
  failing.setOnTimer([&](toolkit::Component&) { throw std::runtime_error(c.tickText); });
  int depth = 0;
  machine.windows.whileMessageBoxOpen = [&](const fake::MessageBoxRecord&) {
    // The first box stays open for three ticks; any other closes at once.
    if (depth++ == 0) {
      failing.setEnabled(true);
      machine.advance(3000);
    }
    --depth;
  };
  if (c.openedByATick) {
    timer.setOnTimer([&](toolkit::Component&) {
      timer.setEnabled(false);
      throw std::runtime_error(c.openText);
    });
    machine.advance(1000);
  } else {
    application.guard([&] { throw std::runtime_error(c.openText); });
  }
  std::vector<std::string> texts;
  for (const auto& box : machine.windows.messageBoxes) texts.push_back(box.text);
  EXPECT_EQ(texts, c.boxes);
  EXPECT_EQ(machine.sys.diagnostics.size(), c.diagnostics);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TickErrorBehindAnOpenBox,
    ::testing::Values(
        OpenBoxCase{"a tick's box, the same text", true, "no data", "no data", {"no data."}, 3},
        OpenBoxCase{"a tick's box, another text",
                    true,
                    "Mémoire insuffisante",
                    "no data",
                    {"Mémoire insuffisante.", "no data.", "no data.", "no data."},
                    0},
        OpenBoxCase{
            "the start-up box, the same text", false, "no data", "no data", {"no data."}, 3},
        OpenBoxCase{"the start-up box, another text",
                    false,
                    "refused",
                    "no data",
                    {"refused.", "no data.", "no data.", "no data."},
                    0},
        OpenBoxCase{"the same box text, one with its full stop written",
                    true,
                    "no data.",
                    "no data",
                    {"no data."},
                    3}));

// A timer whose handler rests it after each tick; the fixture's form starts hidden.
class RestingTimerTest : public ToolkitTest {
 protected:
  RestingTimerTest() {
    timer.setOnTimer([this](toolkit::Component&) {
      ticks.push_back(machine.eventLoop.now());
      // Called from inside the tick, this takes effect only while no form is visible; once one is
      // shown the timer simply runs on.
      timer.restUntilAFormIsShown();
    });
  }

  toolkit::Timer timer{"Timer1"};
  std::vector<std::uint64_t> ticks;
};

TEST_F(RestingTimerTest, WakesWhenAFormIsShownAFullIntervalOnWithItsSettingsKept) {
  machine.advance(5000);
  EXPECT_THAT(ticks, ElementsAre(1000));
  EXPECT_EQ(machine.eventLoop.runningTimers(), 0u) << "no system timer while it rests";
  EXPECT_TRUE(timer.enabled());
  EXPECT_EQ(timer.interval(), 1000u);

  machine.advance(300);
  form.show();
  machine.advance(3000);
  EXPECT_THAT(ticks, ElementsAre(1000, 6300, 7300, 8300)) << "no rest while a form is visible";
}

TEST_F(RestingTimerTest, ANewSettingDuringTheRestRestartsTheCountAsEver) {
  machine.advance(1500);
  // Set at 1500 during the rest, the interval starts a system timer by itself, with no form shown.
  // It ticks at 2000 and rests again, so nothing follows up to 3000.
  timer.setInterval(500);
  machine.advance(1500);
  EXPECT_THAT(ticks, ElementsAre(1000, 2000)) << "and rests again";

  timer.setEnabled(false);
  form.show();
  machine.advance(2000);
  EXPECT_THAT(ticks, ElementsAre(1000, 2000)) << "disabled, it stays silent when shown";
  EXPECT_EQ(machine.eventLoop.runningTimers(), 0u);
  // Enabled at 5000, the timer ticks at 5500; the showing of the form while it was disabled left
  // nothing pending.
  timer.setEnabled(true);
  machine.advance(500);
  EXPECT_THAT(ticks, ElementsAre(1000, 2000, 5500));
}

TEST_F(RestingTimerTest, ATimerGoneWhileItRestsIsNotWoken) {
  auto other = std::make_unique<toolkit::Timer>("Other");
  int otherTicks = 0;
  other->setOnTimer([&](toolkit::Component&) {
    ++otherTicks;
    other->restUntilAFormIsShown();
  });
  machine.advance(1000);
  // The timer is destroyed while waiting for a form, so its entry in whatever wakes resting timers
  // must go with it. The fixture's own timer, resting since 1000, is still woken and ticks at
  // 2000.
  other.reset();
  form.show();  // under the sanitizers, waking the destroyed timer would show
  machine.advance(1000);
  EXPECT_EQ(otherTicks, 1);
  EXPECT_THAT(ticks, ElementsAre(1000, 2000));
}

}  // namespace
