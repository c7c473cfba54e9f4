// A day of virtual time on the fake backend: the three timers tick, free memory and the CPU load
// move across their levels, passes run by the thousand and monitoring goes off and on every hour.
// Afterwards nothing of the passes is held and the window shows the last tick.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>

#include "program_fixture.h"
#include "ui/tray_images.h"

namespace {
// Blocks the process holds from operator new.
std::atomic<long> liveAllocations{0};
}  // namespace

void* operator new(std::size_t size) {
  if (void* p = std::malloc(size == 0 ? 1 : size)) {
    ++liveAllocations;
    return p;
  }
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  if (p == nullptr) return;
  --liveAllocations;
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  operator delete(p);
}

namespace {

constexpr std::uint64_t kMinuteMs = 60'000;

// One stretch of each hour: from its minute on, free memory and the CPU load are these, and
// monitoring is on or off.
struct Stretch {
  int fromMinute;
  double freeMb;
  double cpuPercent;
  bool monitoring;
};

// With RAM2 at 3 (regular passes below 3 MB free), RAM3 at 1 (alarm passes at 1 MB free and
// below) and the CPU threshold at 40%: regular passes, then a busy CPU holding them back, alarm
// passes, plenty free, everything off while memory is short, and a figure in the tray to end on.
constexpr Stretch kHour[] = {
    {0, 183, 7, true},   {10, 2.4, 7, true},  {11, 2.4, 80, true}, {20, 0.6, 20, true},
    {21, 100, 55, true}, {40, 0.6, 7, false}, {50, 20, 7, true},
};

class DayOfTicks : public ProgramFixture {
 protected:
  void setFree(double mb) {
    fake.memoryInfo.status.availPhys = static_cast<std::uint64_t>(mb * kMiB);
  }

  void runHour() {
    for (std::size_t i = 0; i < std::size(kHour); ++i) {
      const Stretch& stretch = kHour[i];
      const int toMinute = i + 1 < std::size(kHour) ? kHour[i + 1].fromMinute : 60;
      setFree(stretch.freeMb);
      processor.setLoad(stretch.cpuPercent);
      if (stretch.monitoring != form->Disable.checked()) form->DisableClick(form->Disable);
      fake.advance(static_cast<std::uint64_t>(toMinute - stretch.fromMinute) * kMinuteMs);
    }
  }

  // What the fake backend records of the calls; the program's own allocations are the rest.
  void forgetTheFakesRecords() {
    fake.reg.performanceQuerySizes = {};
    fake.reg.reads = {};
    fake.trayArea.calls = {};
    fake.trayArea.passedOn = {};
    fake.windows.messageBoxes = {};
  }

  // A pass starts from nothing committed and commits before its first block.
  int passes = 0;
};

TEST_F(DayOfTicks, LeavesNothingOfThePassesAndShowsTheLastTick) {
  fake.watchedVm.onCommit = [this] { passes += fake.vm.committedBytes() == 0 ? 1 : 0; };
  TForm1& f = start();
  f.RAM2.setValue(3);
  f.RAM3.setValue(1);
  f.RAM4.setValue(2);
  f.CPU.setValue(40);

  // The first hour takes every path once, so that what grows once has grown.
  runHour();
  ASSERT_GT(passes, 0);
  ASSERT_TRUE(fake.windows.messageBoxes.empty()) << fake.windows.messageBoxes.front().text;
  forgetTheFakesRecords();
  const long allocationsBefore = liveAllocations.load();
  const std::size_t reservedBefore = fake.vm.reservedBytes();

  for (int hour = 1; hour < 24; ++hour) runHour();

  EXPECT_GE(passes, 24 * 80) << "a day of ticks runs thousands of passes";
  EXPECT_EQ(fake.vm.committedBytes(), 0u);
  EXPECT_EQ(fake.vm.reservedBytes(), reservedBefore);
  EXPECT_TRUE(fake.windows.messageBoxes.empty());
  forgetTheFakesRecords();
  EXPECT_EQ(liveAllocations.load(), allocationsBefore);

  EXPECT_EQ(fake.eventLoop.now(), 24 * 60 * kMinuteMs);
  EXPECT_EQ(application->title(), "Tavorix = 20 Mo");
  EXPECT_EQ(f.Label2.caption(), "Free Physical Memory: 20 / 512 Mo");
  EXPECT_EQ(f.Label6.caption(), "CPU usage: 7%");
  EXPECT_EQ(fake.trayArea.shown().szTip, std::string("Tavorix = 20 Mo"));
  EXPECT_EQ(static_cast<const fake::FakeIcon*>(fake.trayArea.shown().hIcon)->image,
            tavorix::trayImage(20));
  EXPECT_EQ(f.caption(), kMainFormCaption);
  EXPECT_TRUE(f.Optimiser.enabled());
  EXPECT_TRUE(f.Disable.checked());
}

}  // namespace
