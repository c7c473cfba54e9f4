// The fake backend's own checks: each call a real backend can fail can be told to fail with a
// reason, and a broken contract throws std::logic_error in every build.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "platform/fake/fake_platform.h"
#include "toolkit/application.h"
#include "toolkit/timer.h"

namespace {

// Pairs a call made through the Platform interface with the switch in the fake that makes it fail.
struct FailingCall {
  const char* name;
  // Returns a reference, so that set and clear act on the machine's own switch. The lambdas have
  // to spell out that return type, since a deduced one would be a copy.
  std::function<fake::Failure&(fake::FakePlatform&)> failure;
  std::function<void(platform::Platform&)> call;
};

const FailingCall kFailingCalls[] = {
    {"memoryStatus", [](fake::FakePlatform& m) -> fake::Failure& { return m.memoryInfo.failure; },
     [](platform::Platform& p) { p.memory().memoryStatus(); }},
    {"programPath",
     [](fake::FakePlatform& m) -> fake::Failure& { return m.sys.programPathFailure; },
     [](platform::Platform& p) { p.system().programPath(); }},
    {"openLink",
     [](fake::FakePlatform& m) -> fake::Failure& { return m.shellCalls.openLinkFailure; },
     [](platform::Platform& p) { p.shell().openLink("https://example.org/", 1); }},
    {"restartMachine",
     [](fake::FakePlatform& m) -> fake::Failure& { return m.shellCalls.restartFailure; },
     [](platform::Platform& p) { p.shell().restartMachine(0x42, 0, [](const std::string&) {}); }},
};

TEST(FakeFailures, EachCallToldToFailThrowsItsReasonUntilCleared) {
  for (const FailingCall& c : kFailingCalls) {
    fake::FakePlatform machine;
    // The call has to pass first; otherwise the later error would not prove that the switch caused
    // it.
    EXPECT_NO_THROW(c.call(machine)) << c.name;
    c.failure(machine).set("Accès refusé");
    try {
      c.call(machine);
      // Records the failure without leaving the loop, so the remaining calls are still checked.
      ADD_FAILURE() << c.name << ": no error";
    } catch (const std::runtime_error& error) {
      EXPECT_STREQ(error.what(), "Accès refusé") << c.name;
    }
    c.failure(machine).clear();
    EXPECT_NO_THROW(c.call(machine)) << c.name;
  }
}

TEST(FakeFailures, AFailedShellRequestIsRecordedToo) {
  fake::FakePlatform machine;
  machine.shellCalls.restartFailure.set("refused");
  EXPECT_THROW(machine.shell().restartMachine(0x42, 0, [](const std::string&) {}),
               std::runtime_error);
  // The request is recorded before the failure is thrown, so a test can see what was asked for
  // even when it was refused.
  EXPECT_EQ(machine.shellCalls.restarts.size(), 1u);
}

TEST(FakeContracts, MisusedVirtualMemoryThrowsInEveryBuild) {
  fake::FakePlatform machine;
  platform::VirtualMemory& vm = machine.virtualMemory();
  void* reserved = vm.reserve(4 * platform::VirtualMemory::kUnit);
  ASSERT_NE(reserved, nullptr);
  // Ordinary memory of a full unit that was never reserved, so the address is what gets refused
  // and not the size.
  alignas(16) static char outside[platform::VirtualMemory::kUnit];
  EXPECT_THROW(vm.commit(outside, platform::VirtualMemory::kUnit), std::logic_error);
  EXPECT_THROW(vm.decommit(outside, platform::VirtualMemory::kUnit), std::logic_error);
  EXPECT_THROW(vm.release(reserved, platform::VirtualMemory::kUnit), std::logic_error)
      << "a part of a reservation";
  // The refusals above left the reservation whole, so it can still be released in one piece.
  EXPECT_NO_THROW(vm.release(reserved, 4 * platform::VirtualMemory::kUnit));
}

TEST(FakeContracts, ATimerStartedWithAnIntervalOfZeroThrowsInEveryBuild) {
  fake::FakeEventLoop loop;
  auto timer = loop.createTimer([] {});
  EXPECT_THROW(timer->start(0), std::logic_error);
  EXPECT_EQ(loop.runningTimers(), 0u);
  // The refused start does no lasting harm: the same timer accepts the shortest interval
  // afterwards.
  EXPECT_TRUE(timer->start(1));
}

TEST(FakeContracts, AComponentMadeBeforeAnyPlatformIsInstalledThrowsInEveryBuild) {
  // Takes away whatever platform an earlier test may have left, so the result does not depend on
  // the order of the tests.
  platform::install(nullptr);
  EXPECT_THROW(platform::current(), std::logic_error);
  EXPECT_THROW(toolkit::Timer("Timer1"), std::logic_error);
}

TEST(FakeContracts, ASecondApplicationThrowsInEveryBuild) {
  fake::FakePlatform machine;
  toolkit::Application first(machine);
  // The first application is still alive here, and that is what makes the second one an error.
  EXPECT_THROW(toolkit::Application second(machine), std::logic_error);
}

}  // namespace
