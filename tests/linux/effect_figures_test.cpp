// The effect bench's own reading of /proc/PID/status, its --swap size, and the figures and line it
// prints for a pass, drawn from the samples around it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "pass_figures.h"
#include "proc_status.h"
#include "swap_size.h"

namespace {

constexpr std::uint64_t kMiB = 1 << 20;

const std::string kStatus =
    "Name:\tidle\nVmRSS:\t  131072 kB\nVmSwapLimit:\t 9 kB\nVmSwap:\t    2048 kB\n"
    "HugetlbPages:\t       0 kB\nThreads:\t1\n";

TEST(ProcStatus, ASizeIsReadFromItsOwnLineOnly) {
  struct Case {
    const char* name;
    std::string status;
    const char* field;
    std::uint64_t bytes;
  };
  const Case cases[] = {
      {"the swapped memory", kStatus, "VmSwap", 2048 * 1024},
      {"the resident set", kStatus, "VmRSS", 131072ull * 1024},
      {"a field that begins like another", "VmSwapLimit:\t 9 kB\nVmSwap:\t 3 kB\n", "VmSwap",
       3 * 1024},
      {"a field named inside another's line", "XVmSwap:\t 9 kB\nVmSwap:\t 4 kB\n", "VmSwap",
       4 * 1024},
      {"none swapped", "VmSwap:\t       0 kB\n", "VmSwap", 0},
      {"the last line without its end", "Name:\tx\nVmSwap:\t 5 kB", "VmSwap", 5 * 1024},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(effect::statusBytes(c.status, c.field), c.bytes) << c.name;
  }
}

TEST(ProcStatus, WhatIsNotASizeInKBIsAnError) {
  const std::pair<const char*, std::string> cases[] = {
      {"missing", "Name:\tidle\nVmRSS:\t 1 kB\n"},
      {"only as the start of another field", "VmSwapLimit:\t 9 kB\n"},
      {"no number", "VmSwap:\t kB\n"},
      {"no unit", "VmSwap:\t 12\n"},
      {"another unit", "VmSwap:\t 12 MB\n"},
      {"negative", "VmSwap:\t -12 kB\n"},
      {"more after the unit", "VmSwap:\t 12 kB 3\n"},
  };
  for (const auto& [name, status] : cases) {
    EXPECT_THROW(effect::statusBytes(status, "VmSwap"), std::runtime_error) << name;
  }
}

TEST(SwapSize, OnlyAWholeNumberOfMBUpToTheLargestIsTaken) {
  EXPECT_EQ(effect::parseSwapMB("1"), 1);
  EXPECT_EQ(effect::parseSwapMB("512"), 512);
  EXPECT_EQ(effect::parseSwapMB("1024"), 1024);
  for (const char* text :
       {"0", "1025", "", "512MB", "-5", "+5", " 5", "5 ", "99999", "1e3", "4294967808"}) {
    EXPECT_THROW(effect::parseSwapMB(text), std::runtime_error) << '"' << text << '"';
  }
}

// Samples every 100 ms from 300 ms before the pass to 300 ms after it.
class PassSamples : public testing::Test {
 protected:
  using Clock = std::chrono::steady_clock;

  void add(int atMs, double freeMB, double cacheMB, double residentMB, double swappedMB,
           std::uint64_t faults) {
    samples.push_back(
        {start + std::chrono::milliseconds(atMs), static_cast<std::uint64_t>(freeMB * kMiB),
         static_cast<std::uint64_t>(cacheMB * kMiB), static_cast<std::uint64_t>(residentMB * kMiB),
         static_cast<std::uint64_t>(swappedMB * kMiB), faults});
  }

  Clock::time_point start = Clock::now();
  std::vector<effect::Sample> samples;
};

TEST_F(PassSamples, BeforeIsTheAverageBeforeTheStartAndAfterIsTheLastSample) {
  add(-300, 250, 384, 130, 0, 1);
  add(-200, 252, 382, 128, 0, 1);
  add(-100, 254, 383, 129, 0, 1);
  add(0, 10, 380, 125, 2, 1);  // the pass's own start belongs after it
  add(100, 0, 377, 100, 30, 4);
  add(200, 240, 376, 110, 20, 9);
  const effect::PassFigures figures = effect::summarize(samples, start);
  EXPECT_DOUBLE_EQ(figures.freeBeforeBytes, 252.0 * kMiB);
  EXPECT_DOUBLE_EQ(figures.cacheBeforeBytes, 383.0 * kMiB);
  EXPECT_DOUBLE_EQ(figures.otherResidentBeforeBytes, 129.0 * kMiB);
  EXPECT_DOUBLE_EQ(figures.otherResidentLowestBytes, 100.0 * kMiB);
  EXPECT_EQ(figures.last.freeBytes, 240 * kMiB);
  EXPECT_EQ(figures.last.otherSwappedBytes, 20 * kMiB);
}

TEST_F(PassSamples, SamplesOnOneSideOnlyAreAnError) {
  add(-200, 250, 384, 130, 0, 0);
  add(-100, 250, 384, 130, 0, 0);
  EXPECT_THROW(effect::summarize(samples, start), std::runtime_error);
  samples.clear();
  add(0, 250, 384, 130, 0, 0);
  add(100, 250, 384, 130, 0, 0);
  EXPECT_THROW(effect::summarize(samples, start), std::runtime_error);
}

TEST(PassLine, WholeMBRoundToTheNearestAndAreNeverMinusZero) {
  const std::pair<double, const char*> cases[] = {
      {0, "0"},
      {0.49 * kMiB, "0"},
      {0.5 * kMiB, "1"},
      {-0.4 * kMiB, "0"},
      {-0.5 * kMiB, "-1"},
      {-3.2 * kMiB, "-3"},
      {767.6 * kMiB, "768"},
  };
  for (const auto& [bytes, text] : cases) {
    EXPECT_EQ(effect::wholeMB(bytes), text) << bytes / kMiB << " MB";
  }
}

effect::PassFigures figuresOf(double freeBeforeMB, double cacheBeforeMB, double freeAfterMB,
                              double cacheAfterMB, double swappedAfterMB) {
  effect::Sample last{{},
                      static_cast<std::uint64_t>(freeAfterMB * kMiB),
                      static_cast<std::uint64_t>(cacheAfterMB * kMiB),
                      128 * kMiB,
                      static_cast<std::uint64_t>(swappedAfterMB * kMiB),
                      7};
  return {freeBeforeMB * kMiB, cacheBeforeMB * kMiB, 130.0 * kMiB, 127.4 * kMiB, last};
}

TEST(PassLine, TheSwapRunsLineHoldsEachFigureUnderItsName) {
  struct Case {
    const char* name;
    effect::PassFigures figures;
    effect::IdleTouches touches;
    bool failed;
    const char* line;
  };
  const Case cases[] = {
      {"nothing taken",
       figuresOf(252.4, 384, 251.6, 384, 0),
       {0, 0.00091, 0.0009},
       false,
       "effect swap_mb=512 mb=255 free_before_mb=252 free_after_3s_mb=252 cache_lost_mb=0 "
       "other_swapped_mb=0 other_major_faults=0 retouch_ms=0.9 retouch_before_ms=0.9"},
      {"the cache grown back and some swapped",
       figuresOf(250, 380.2, 259, 383.4, 41.6),
       {10652, 1.25, 0.0008},
       false,
       "effect swap_mb=512 mb=255 free_before_mb=250 free_after_3s_mb=259 cache_lost_mb=-3 "
       "other_swapped_mb=42 other_major_faults=10652 retouch_ms=1250.0 retouch_before_ms=0.8"},
      {"a pass that ran out of memory",
       figuresOf(250, 384, 0, 300, 128),
       {32768, 2.5, 0.001},
       true,
       "effect swap_mb=512 mb=255 free_before_mb=250 free_after_3s_mb=0 cache_lost_mb=84 "
       "other_swapped_mb=128 other_major_faults=32768 retouch_ms=2500.0 retouch_before_ms=1.0 "
       "failed=out-of-memory"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(effect::swapLine(512, 255, c.figures, c.touches, c.failed), c.line) << c.name;
  }
}

TEST(PassLine, TheDefaultRunsLineIsAsBefore) {
  EXPECT_EQ(effect::busyLine(100, figuresOf(252.4, 384, 251.6, 378.2, 0), 1.355, false),
            "effect mb=100 free_before_mb=252 free_after_3s_mb=252 cache_lost_mb=6 "
            "other_rss_lost_mb=3 reread_slowdown=1.35");
}

}  // namespace
