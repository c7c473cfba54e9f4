/*
 * Reads the system's processor counters through win32::queryPerformanceData and checks that the
 * block it fills can be walked. One helper grows the buffer, finds the object and its counter, and
 * hands back a value per instance with the block's own time. Two tests build on that helper, one
 * of them on the difference of two readings a second apart. The other two call the platform
 * directly, for the answer to a short buffer and for the platform id.
 */
#include "platform/win32/performance_data.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "cpu/perf_data_walk.h"
#include "platform/common/file_time.h"
#include "platform/registry.h"
#include "platform/system.h"
#include "platform/win32/os_version.h"

namespace {

struct Sample {
  std::vector<std::int64_t> values;
  std::int64_t fileTime = 0;
};

// Queries with the sampler's growth steps and reads the block as its walk does.
Sample sample() {
  std::vector<std::uint8_t> bytes(8192);
  std::uint32_t size = static_cast<std::uint32_t>(bytes.size());
  // The size goes in as the capacity and is used below as the block's length, so each growth sets
  // it anew: 8192, 12288, 16384.
  while (win32::queryPerformanceData("238", nullptr, bytes.data(), &size) ==
         platform::kErrorMoreData) {
    bytes.resize(bytes.size() + 4096);
    size = static_cast<std::uint32_t>(bytes.size());
  }
  Sample s;
  const PerfBytes block(bytes.data(), size);
  const auto object = findPerfObject(block, kProcessorObjectTitleIndex);
  EXPECT_TRUE(object.has_value());
  // ASSERT macros need a void function, so a failed lookup returns early with no values, which the
  // callers check for.
  if (!object) return s;
  const auto counter = findPerfCounter(block, *object, kProcessorTimeCounterTitleIndex);
  EXPECT_TRUE(counter.has_value());
  if (!counter) return s;
  s.values.resize(static_cast<std::size_t>(object->instanceCount));
  EXPECT_TRUE(readPerfCounterValues(block, *object, *counter, s.values));
  EXPECT_TRUE(platform::common::systemTimeToFileTime(perfBlockSystemTime(block), s.fileTime));
  return s;
}

TEST(Win32PerformanceData, HoldsTheProcessorObjectWithEveryProcessorAndTheTotal) {
  const Sample s = sample();
  ASSERT_GE(s.values.size(), 2u);
  EXPECT_GT(s.values.back(), 0);
}

TEST(Win32PerformanceData, AnswersMoreDataWhenTheBufferIsTooSmall) {
  std::vector<std::uint8_t> bytes(64);
  std::uint32_t size = static_cast<std::uint32_t>(bytes.size());
  EXPECT_EQ(win32::queryPerformanceData("238", nullptr, bytes.data(), &size),
            platform::kErrorMoreData);
}

TEST(Win32PerformanceData, LoadOverOneSecondLiesBetweenZeroAndOne) {
  const Sample before = sample();
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const Sample after = sample();
  ASSERT_FALSE(before.values.empty());
  ASSERT_EQ(after.values.size(), before.values.size());
  const double elapsed = static_cast<double>(after.fileTime - before.fileTime);
  ASSERT_GT(elapsed, 0);
  // The values are idle time in the 100 ns units of the file time: 2,500,000 idle out of
  // 10,000,000 elapsed gives a load of 0.75, with a tolerance of 0.02.
  const double load = 1.0 - static_cast<double>(after.values[0] - before.values[0]) / elapsed;
  // The idle times come from the system in whole clock ticks (10 ms at most) on each side.
  const double tolerance = 2 * 100'000.0 / elapsed;
  EXPECT_GE(load, -tolerance);
  EXPECT_LE(load, 1.0 + tolerance);
}

TEST(Win32OsVersion, ReportsTheNtFamily) {
  std::uint32_t platformId = 0;
  ASSERT_TRUE(win32::queryPlatformId(platformId));
  EXPECT_EQ(platformId, platform::kPlatformWin32Nt);
}

}  // namespace
