#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/program.h"
#include "platform/fake/launcher.h"
#include "program_fixture.h"

namespace {

// The first copy of the program running on a fake machine, and later starts in the same session.
class SessionCopy : public ::testing::Test {
 protected:
  SessionCopy() : first(session) {
    machine.memoryInfo.set(512 * kMiB, 183 * kMiB);
    machine.reg.performanceData = [this](const std::string&) { return processor.block(); };
    first.program = &machine;
  }

  TForm1& form() { return dynamic_cast<TForm1&>(*machine.windows.form().listener); }
  void closeFirst() { machine.windows.form().listener->nativeCloseRequested(); }

  // A later start with no option, while the first runs.
  int startAgain(fake::FakeLauncher& later) { return tavorix::runMain(later, {}); }

  fake::FakeSession session;
  fake::FakeLauncher first;
  fake::FakePlatform machine;
  ScriptedProcessor processor{machine};
};

struct HandOverCase {
  const char* what;
  bool monitoringOff;
  bool windowShown;
};

TEST_F(SessionCopy, ALaterStartHandsOverAndEndsWithZeroAndTheFirstShowsItsWindowWithMonitoringOn) {
  const HandOverCase cases[] = {
      {"window hidden", false, false},
      {"window shown behind others", false, true},
      {"monitoring off", true, false},
  };
  for (const HandOverCase& c : cases) {
    SCOPED_TRACE(c.what);
    fake::FakeSession session;
    fake::FakeLauncher launcher(session);
    fake::FakePlatform machine;
    ScriptedProcessor processor{machine};
    machine.reg.performanceData = [&](const std::string&) { return processor.block(); };
    launcher.program = &machine;
    fake::FakeLauncher later(session);
    bool checked = false;
    machine.eventLoop.queueStep([&] {
      TForm1& f = dynamic_cast<TForm1&>(*machine.windows.form().listener);
      if (c.monitoringOff) f.DisableClick(f.Disable);
      if (c.windowShown)
        machine.windows.form().listener->nativeTrayCallback(platform::kTrayLeftButtonDown);
      const int shownBefore = machine.windows.form().showCount;
      EXPECT_EQ(tavorix::runMain(later, {}), tavorix::kExitSuccess);
      EXPECT_EQ(later.platformsMade, 0) << "the later start makes no window of its own";
      EXPECT_EQ(later.locksAsked, 1) << "no second lock asked once the hand-over is taken";
      EXPECT_EQ(later.handOversTried, 1);
      EXPECT_TRUE(later.consoleLines.pauses.empty()) << "ended at once";
      EXPECT_TRUE(later.consoleLines.errors.empty());
      // Received from the loop, not inside the later start.
      EXPECT_EQ(machine.windows.form().showCount, shownBefore);
      session.deliverHandOvers();
      EXPECT_TRUE(machine.windows.form().visible);
      EXPECT_EQ(machine.windows.form().showCount, shownBefore + 1) << "shown again, in front";
      EXPECT_EQ(f.MonitoringEnabled, 1);
      EXPECT_TRUE(f.Disable.checked());
      EXPECT_TRUE(f.Timer2.enabled());
      EXPECT_EQ(machine.trayArea.shown().hIcon, f.TrayIconData.hIcon);
      checked = true;
      machine.windows.form().listener->nativeCloseRequested();
    });
    EXPECT_EQ(tavorix::runMain(launcher, {}), tavorix::kExitSuccess);
    EXPECT_TRUE(checked);
    EXPECT_EQ(launcher.platformsMade, 1);
    EXPECT_FALSE(session.locked()) << "the lock goes with the copy that held it";
  }
}

TEST_F(SessionCopy, TheNextStartAfterTheFirstHasEndedRunsAsTheOnlyCopy) {
  machine.eventLoop.queueStep([&] { closeFirst(); });
  EXPECT_EQ(tavorix::runMain(first, {}), tavorix::kExitSuccess);

  fake::FakeLauncher next(session);
  fake::FakePlatform other;
  next.program = &other;
  other.eventLoop.queueStep([&] {
    EXPECT_TRUE(session.locked());
    other.windows.form().listener->nativeCloseRequested();
  });
  EXPECT_EQ(tavorix::runMain(next, {}), tavorix::kExitSuccess);
  EXPECT_EQ(next.platformsMade, 1);
}

TEST_F(SessionCopy, OptimizeAndStatusBesideTheRunningCopyNeitherHandOverNorTakeTheLock) {
  fake::FakeLauncher later(session);
  fake::FakePlatform windowless;
  windowless.memoryInfo.set(512 * kMiB, 183 * kMiB);
  later.windowless = &windowless;
  machine.eventLoop.queueStep([&] {
    EXPECT_EQ(tavorix::runMain(later, {"--optimize=5"}), tavorix::kExitSuccess);
    EXPECT_EQ(session.pendingHandOvers(), 0);
    EXPECT_TRUE(session.locked());
    EXPECT_FALSE(machine.windows.form().visible);
    closeFirst();
  });
  EXPECT_EQ(tavorix::runMain(first, {}), tavorix::kExitSuccess);
}

TEST_F(SessionCopy, AStartWithNoLockToBeHadSaysWhyAndMakesNoWindow) {
  session.lockFailure.set("no runtime folder");
  EXPECT_EQ(tavorix::runMain(first, {}), tavorix::kExitFailure);
  EXPECT_EQ(first.consoleLines.errors, std::vector<std::string>{"tavorix: no runtime folder"});
  EXPECT_EQ(first.platformsMade, 0);
}

TEST_F(SessionCopy, AHandOverToACopyThatNeverListensIsAnErrorOfTheLaterStartAfterABoundedWait) {
  const std::unique_ptr<platform::SessionLock> held = first.lockSession();
  ASSERT_NE(held, nullptr);
  fake::FakeLauncher later(session);
  EXPECT_EQ(startAgain(later), tavorix::kExitFailure);
  EXPECT_EQ(later.consoleLines.errors, std::vector<std::string>{"tavorix: no running copy answers"})
      << "the last hand-over's error, once";
  EXPECT_EQ(later.platformsMade, 0);
  // Measured in the console's virtual time: the whole patience, and not a pause more.
  EXPECT_GE(later.consoleLines.nowMicroseconds, std::uint64_t{tavorix::kLockPatienceMs} * 1000);
  EXPECT_LE(later.consoleLines.nowMicroseconds,
            std::uint64_t{tavorix::kLockPatienceMs + tavorix::kLockRetryPauseMs} * 1000);
  // Each try after a pause, none in a busy loop; the lock and the hand-over asked each time.
  for (unsigned pause : later.consoleLines.pauses) EXPECT_EQ(pause, tavorix::kLockRetryPauseMs);
  EXPECT_EQ(later.locksAsked, static_cast<int>(later.consoleLines.pauses.size()) + 1);
  EXPECT_EQ(later.handOversTried, later.locksAsked);
}

// What the lock's holder does while a later start whose hand-over failed waits, as that start
// makes its pause number atPause.
enum class Meanwhile { FreesTheLock, StartsListening, LockCannotBeAsked };

struct WaitCase {
  const char* what;
  Meanwhile meanwhile;
  std::size_t atPause;
  int status;
  bool runsAsTheCopy;
  const char* error;  // the one line on the error stream, or none
};

TEST_F(SessionCopy, AStartWhoseHandOverFailsAsksForTheLockAgainAndRunsOnceTheHolderHasEnded) {
  using enum Meanwhile;
  constexpr int kOk = tavorix::kExitSuccess;
  const std::size_t lastPause = tavorix::kLockPatienceMs / tavorix::kLockRetryPauseMs;
  const WaitCase cases[] = {
      {"the holder, ending, lets go soon", FreesTheLock, 1, kOk, true, nullptr},
      {"the holder lets go at the patience's last pause", FreesTheLock, lastPause, kOk, true,
       nullptr},
      {"the holder, still starting, begins to listen", StartsListening, 3, kOk, false, nullptr},
      {"the lock can no longer be asked for", LockCannotBeAsked, 2, tavorix::kExitFailure, false,
       "tavorix: no runtime folder"},
  };
  for (const WaitCase& c : cases) {
    SCOPED_TRACE(c.what);
    fake::FakeSession session;
    fake::FakeLauncher holder(session);
    std::unique_ptr<platform::SessionLock> held = holder.lockSession();
    ASSERT_NE(held, nullptr);
    fake::FakeLauncher later(session);
    fake::FakePlatform machine;
    ScriptedProcessor processor{machine};
    machine.reg.performanceData = [&](const std::string&) { return processor.block(); };
    later.program = &machine;
    later.consoleLines.onPause = [&] {
      if (later.consoleLines.pauses.size() != c.atPause) return;
      switch (c.meanwhile) {
        case FreesTheLock:
          held.reset();
          break;
        case StartsListening:
          held->listenForHandOver([] {});
          break;
        case LockCannotBeAsked:
          session.lockFailure.set("no runtime folder");
          break;
      }
    };
    bool ran = false;
    machine.eventLoop.queueStep([&] {
      EXPECT_TRUE(session.locked());
      EXPECT_TRUE(session.listening()) << "the later start listens as the session's copy";
      ran = true;
      machine.windows.form().listener->nativeCloseRequested();
    });
    EXPECT_EQ(startAgain(later), c.status);
    EXPECT_EQ(later.consoleLines.errors,
              c.error ? std::vector<std::string>{c.error} : std::vector<std::string>{});
    EXPECT_EQ(later.consoleLines.pauses.size(), c.atPause) << "done at the next try";
    EXPECT_EQ(ran, c.runsAsTheCopy);
    EXPECT_EQ(later.platformsMade, c.runsAsTheCopy ? 1 : 0);
    EXPECT_EQ(session.pendingHandOvers(), c.meanwhile == StartsListening ? 1 : 0);
  }
}

TEST_F(SessionCopy, TheSessionsCopyTakesNoHandOverOnceItsLoopHasEnded) {
  // Between the loop's end and the lock's release, a hand-over taken would never be shown: it
  // must fail, so that the later start waits for the lock instead.
  fake::FakeLauncher later(session);
  bool looked = false;
  first.whenPlatformGoes = [&] {
    EXPECT_TRUE(session.locked());
    EXPECT_FALSE(session.listening());
    EXPECT_THROW(later.handOver(), std::runtime_error);
    looked = true;
  };
  machine.eventLoop.queueStep([&] {
    EXPECT_TRUE(session.listening());
    closeFirst();
  });
  EXPECT_EQ(tavorix::runMain(first, {}), tavorix::kExitSuccess);
  EXPECT_TRUE(looked);
  EXPECT_EQ(session.pendingHandOvers(), 0);
}

TEST_F(SessionCopy, AToolkitArgumentThePlatformRefusesEndsWithTwoAndFreesTheLock) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(tavorix::runMain(first, {"-nosuch"}), tavorix::kExitUsage);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "tavorix: unknown argument -nosuch; see --help\n");
  EXPECT_FALSE(session.locked());

  first.acceptedToolkitArguments = {"-platform", "offscreen"};
  machine.eventLoop.queueStep([&] { closeFirst(); });
  EXPECT_EQ(tavorix::runMain(first, {"-platform", "offscreen"}), tavorix::kExitSuccess);
  EXPECT_EQ(first.toolkitArguments, (std::vector<std::string>{"-platform", "offscreen"}));
}

TEST_F(SessionCopy, AToolkitOptionWithTwoDashesReachesThePlatformOnlyWhereTheLauncherNamesIt) {
  first.acceptedToolkitArguments = {"--platform", "offscreen"};
  EXPECT_EQ(tavorix::runMain(first, {"--platform", "offscreen"}), tavorix::kExitUsage);
  EXPECT_EQ(first.consoleLines.errors,
            std::vector<std::string>{"tavorix: unknown option --platform; see --help"});
  EXPECT_EQ(first.platformsMade, 0);
  EXPECT_FALSE(session.locked());

  first.twoDashToolkitOptions = {"platform"};
  machine.eventLoop.queueStep([&] { closeFirst(); });
  EXPECT_EQ(tavorix::runMain(first, {"--platform", "offscreen"}), tavorix::kExitSuccess);
  EXPECT_EQ(first.toolkitArguments, (std::vector<std::string>{"--platform", "offscreen"}));
}

}  // namespace
