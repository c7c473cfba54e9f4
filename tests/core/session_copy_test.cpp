#include <gtest/gtest.h>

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

TEST_F(SessionCopy, AHandOverToACopyThatIsNotListeningYetIsAnErrorOfTheLaterStart) {
  const std::unique_ptr<platform::SessionLock> held = first.lockSession();
  ASSERT_NE(held, nullptr);
  fake::FakeLauncher later(session);
  EXPECT_EQ(startAgain(later), tavorix::kExitFailure);
  EXPECT_EQ(later.consoleLines.errors,
            std::vector<std::string>{"tavorix: no running copy answers"});
  EXPECT_EQ(later.platformsMade, 0);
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
