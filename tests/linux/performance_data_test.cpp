#include "platform/linux/performance_data.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "cpu/perf_data_walk.h"
#include "platform/common/file_time.h"
#include "platform/registry.h"

namespace {

// Two processors; the second line lacks the later fields of old kernels' lines.
constexpr const char* kProcStat =
    "cpu  700 10 300 9000 40 0 5 0 0 0\n"
    "cpu0 400 5 200 4000 30 0 3 0 0 0\n"
    "cpu1 300 5 100 5000 10 0 2 0 0 0\n"
    "intr 12345 0 0\n"
    "ctxt 99\n"
    "btime 1700000000\n"
    "processes 10\n";

// If the walk finds no object or counter, or cannot read the values, values stays empty; answer is
// filled in by the callers of decode.
struct Decoded {
  long answer = 0;
  std::uint32_t size = 0;
  std::vector<std::uint8_t> bytes;
  std::vector<std::int64_t> values;
  platform::SystemTime time;
};

// The block as the sampler's walk reads it.
Decoded decode(std::vector<std::uint8_t> bytes, std::uint32_t size) {
  Decoded d;
  d.bytes = std::move(bytes);
  d.size = size;
  // The view is made after the move, over the vector that is kept, and is bounded by the reported
  // size and not the larger buffer.
  const PerfBytes block(d.bytes.data(), size);
  const auto object = findPerfObject(block, kProcessorObjectTitleIndex);
  if (!object) return d;
  const auto counter = findPerfCounter(block, *object, kProcessorTimeCounterTitleIndex);
  if (!counter) return d;
  d.values.resize(static_cast<std::size_t>(object->instanceCount));
  if (!readPerfCounterValues(block, *object, *counter, d.values)) d.values.clear();
  d.time = perfBlockSystemTime(block);
  return d;
}

Decoded fromText(const char* text, std::uint32_t bufferSize = 4096) {
  std::vector<std::uint8_t> bytes(bufferSize, 0xEE);
  std::uint32_t size = bufferSize;
  std::uint32_t type = 0;
  const long answer = linuxqt::answerFromProcStat(text, 100, &type, bytes.data(), &size);
  Decoded d = answer == platform::kErrorSuccess ? decode(bytes, size) : Decoded{};
  d.answer = answer;
  d.size = size;
  if (answer != platform::kErrorSuccess) d.bytes = bytes;
  return d;
}

TEST(ProcStatBlock, HoldsEachProcessorsIdleTimeThenTheTotal) {
  const Decoded d = fromText(kProcStat);
  ASSERT_EQ(d.answer, platform::kErrorSuccess);
  // (idle + iowait) ticks of 1/100 s, in 100-ns units.
  EXPECT_EQ(d.values,
            (std::vector<std::int64_t>{4030 * 100'000LL, 5010 * 100'000LL, 9040 * 100'000LL}));
  // Stamped with the first processor's time in all: 4,638 ticks, 46.38 s after the zero time.
  const platform::SystemTime t = d.time;
  EXPECT_EQ(t.year, 1601);
  EXPECT_EQ(t.second, 46);
  EXPECT_EQ(t.milliseconds, 380);
  std::int64_t back = 0;
  ASSERT_TRUE(platform::common::systemTimeToFileTime(t, back));
  EXPECT_EQ(back, 4638 * 100'000LL);
}

double loadOfInstance0(const Decoded& before, const Decoded& after);

struct LoadCase {
  const char* what;
  const char* before;  // the first processor's line of two texts read one after the other
  const char* after;
  double load;
};

void PrintTo(const LoadCase& c, std::ostream* out) {
  *out << c.what;
}

class ProcStatLoad : public testing::TestWithParam<LoadCase> {};

// The sampler's reading of instance 0 between two blocks lies in 0..1 whatever the figures do.
TEST_P(ProcStatLoad, IsTheBusyShareOfTheFirstProcessorsOwnTime) {
  const auto text = [](const char* line) {
    return std::string("cpu  1 1 1 1 1\n") + line + "\ncpu1 1 1 1 1 1\n";
  };
  const Decoded before = fromText(text(GetParam().before).c_str());
  const Decoded after = fromText(text(GetParam().after).c_str());
  ASSERT_EQ(after.answer, platform::kErrorSuccess);
  EXPECT_DOUBLE_EQ(loadOfInstance0(before, after), GetParam().load);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProcStatLoad,
    testing::Values(LoadCase{"idle all along", "cpu0 10 0 10 1000 0", "cpu0 10 0 10 1100 0", 0.0},
                    LoadCase{"waiting for the disk is idle", "cpu0 10 0 10 1000 5",
                             "cpu0 10 0 10 1000 105", 0.0},
                    LoadCase{"half in user time", "cpu0 10 0 10 1000 0", "cpu0 60 0 10 1050 0",
                             0.5},
                    LoadCase{"busy in nice, system, irq and softirq", "cpu0 0 0 0 0 0 0 0 0",
                             "cpu0 0 25 25 0 0 25 25 0", 1.0},
                    LoadCase{"stolen time is time too", "cpu0 0 0 0 100 0 0 0 0",
                             "cpu0 0 0 0 175 0 0 0 25", 0.25},
                    LoadCase{"an old kernel's line without iowait", "cpu0 10 0 10 1000",
                             "cpu0 30 0 30 1060", 0.4}));

TEST(ProcStatBlock, NamesTheInstancesAsWindowsDoes) {
  const Decoded d = fromText(kProcStat);
  ASSERT_EQ(d.answer, platform::kErrorSuccess);
  // The block's and the object's lengths agree with the bytes written.
  const auto read32 = [&](std::size_t at) {
    // Puts the number together from single bytes, lowest first, so the offset needs no alignment.
    return static_cast<std::uint32_t>(d.bytes[at] | d.bytes[at + 1] << 8 | d.bytes[at + 2] << 16 |
                                      d.bytes[at + 3] << 24);
  };
  EXPECT_EQ(read32(20), d.size);
  // The header and one object fill the block exactly: offset 24 holds the header's length, and the
  // object begins there with its own total length.
  EXPECT_EQ(read32(24) + read32(read32(24)), d.size);
  std::vector<std::u16string> names;
  // The instances start after the object's definitions, whose length is the object's second field.
  std::size_t instance = read32(24) + read32(read32(24) + 4);
  for (int i = 0; i < 3; ++i) {
    std::u16string name;
    const std::size_t at = instance + read32(instance + 16);
    // The name length counts bytes and includes the terminator, which the bound leaves out: a
    // length of 4 gives one character, 14 gives the six of _Total.
    for (std::size_t c = 0; c + 2 < read32(instance + 20); c += 2) {
      name += static_cast<char16_t>(d.bytes[at + c] | d.bytes[at + c + 1] << 8);
    }
    names.push_back(name);
    // Each instance is followed by its counter block, which starts with its own length; adding
    // both lengths leads to the next instance.
    const std::size_t counterBlock = instance + read32(instance);
    instance = counterBlock + read32(counterBlock);
  }
  EXPECT_EQ(names, (std::vector<std::u16string>{u"0", u"1", u"_Total"}));
  EXPECT_EQ(instance, d.size);
}

TEST(ProcStatBlock, AnswersMoreDataWhenTheBufferIsTooSmall) {
  const Decoded fits = fromText(kProcStat);
  ASSERT_EQ(fits.answer, platform::kErrorSuccess);
  EXPECT_EQ(fromText(kProcStat, fits.size).answer, platform::kErrorSuccess);
  const Decoded small = fromText(kProcStat, fits.size - 1);
  EXPECT_EQ(small.answer, platform::kErrorMoreData);
  // The needed size is not reported, so a caller has to grow its buffer and try again, as
  // liveBlock does.
  EXPECT_EQ(small.size, 0u);
  EXPECT_EQ(small.bytes, std::vector<std::uint8_t>(fits.size - 1, 0xEE));
}

TEST(ProcStatBlock, RefusesTextsWithoutProcessors) {
  // Among these are a total without processors and the reverse, lines that end before the idle
  // field, and a second total. The last value, 2^64 - 1, still fits 64 bits as ticks but not once
  // converted to 100-ns units.
  for (const char* text :
       {"", "intr 1 2 3\n", "cpu  1 2 3 4 5\n", "cpu0 1 2 3 4 5\n", "cpu  1 2 3\ncpu0 1 2 3\n",
        "cpu  1 2 x 4\ncpu0 1 2 3 4\n", "cpu  1 2 3 4\ncpuX 1 2 3 4\n",
        "cpu  1 2 3 4\ncpu 1 2 3 4\ncpu0 1 2 3 4\n",
        "cpu  1 2 3 99999999999999999999\ncpu0 1 2 3 4\n",
        "cpu  1 2 3 18446744073709551615\ncpu0 1 2 3 4\n"}) {
    const Decoded d = fromText(text);
    EXPECT_EQ(d.answer, platform::kErrorFileNotFound) << text;
    EXPECT_EQ(d.bytes, std::vector<std::uint8_t>(4096, 0xEE)) << text;
  }
}

// A live block and the time it was built at.
Decoded liveBlock() {
  std::vector<std::uint8_t> bytes(8192);
  std::uint32_t size = 0;
  long answer = platform::kErrorMoreData;
  while (answer == platform::kErrorMoreData) {
    bytes.resize(bytes.size() + 4096);
    // The size is set anew for each try because a refused call overwrites it. The first try has
    // 12288 bytes.
    size = static_cast<std::uint32_t>(bytes.size());
    answer = linuxqt::queryPerformanceData("238", nullptr, bytes.data(), &size);
  }
  EXPECT_EQ(answer, platform::kErrorSuccess);
  Decoded d = decode(std::move(bytes), size);
  d.answer = answer;
  return d;
}

double loadOfInstance0(const Decoded& before, const Decoded& after) {
  std::int64_t t0 = 0;
  std::int64_t t1 = 0;
  EXPECT_TRUE(platform::common::systemTimeToFileTime(before.time, t0));
  EXPECT_TRUE(platform::common::systemTimeToFileTime(after.time, t1));
  // Load is one minus the idle share of the elapsed time, taken from the blocks' own stamps and
  // not from the sleep. Idle time up by 2,000,000 units over 10,000,000 gives 0.8.
  return 1.0 - static_cast<double>(after.values.at(0) - before.values.at(0)) /
                   static_cast<double>(t1 - t0);
}

// /proc/stat counts whole ticks, so each sample may be one tick off.
double tickTolerance(double seconds) {
  // One tick for each of the two samples: at 100 ticks a second over one second that is 0.02.
  return 2.0 / static_cast<double>(sysconf(_SC_CLK_TCK)) / seconds;
}

TEST(ProcStatBlockLive, LoadOverOneSecondLiesBetweenZeroAndOne) {
  const Decoded before = liveBlock();
  // At least one processor and the total.
  ASSERT_GE(before.values.size(), 2u);
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const Decoded after = liveBlock();
  ASSERT_EQ(after.values.size(), before.values.size());
  const double load = loadOfInstance0(before, after);
  EXPECT_GE(load, -tickTolerance(1.0));
  EXPECT_LE(load, 1.0 + tickTolerance(1.0));
}

TEST(ProcStatBlockLive, BusyLoopOnProcessorZeroShowsAHighLoad) {
  cpu_set_t set;
  CPU_ZERO(&set);
  CPU_SET(0, &set);
  std::atomic<bool> stop{false};
  // -1 means the thread has not reported yet, 0 that pinning was refused, 1 that it runs on
  // processor 0.
  std::atomic<int> pinned{-1};
  std::thread spinner([&] {
    pinned = pthread_setaffinity_np(pthread_self(), sizeof set, &set) == 0 ? 1 : 0;
    // volatile keeps the compiler from dropping the counting.
    volatile std::uint64_t n = 0;
    while (!stop.load(std::memory_order_relaxed)) n = n + 1;
  });
  while (pinned.load() < 0) std::this_thread::yield();
  if (pinned.load() == 0) {
    stop = true;
    // The thread must be joined before the skip returns from the test, since destroying a joinable
    // std::thread ends the process.
    spinner.join();
    GTEST_SKIP() << "processor 0 is not ours to run on";
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const Decoded before = liveBlock();
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const Decoded after = liveBlock();
  stop = true;
  spinner.join();
  EXPECT_GT(loadOfInstance0(before, after), 0.8);
}

}  // namespace
