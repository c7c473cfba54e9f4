// The /proc/meminfo reader on fixed texts: the figures it takes, and the texts it refuses.
#include "platform/linux/memory_info.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

using linuxqt::parseMeminfo;

constexpr std::uint64_t kKiB = 1024;

// Kernel order, with fields the reader must skip around the ones it takes.
const std::string kMachine =
    "MemTotal:       24680248 kB\n"
    "MemFree:         1234567 kB\n"
    "MemAvailable:   12340124 kB\n"
    "Buffers:          200000 kB\n"
    "Cached:          3000000 kB\n"
    "SwapCached:            0 kB\n"
    "SwapTotal:       2097148 kB\n"
    "SwapFree:        1048574 kB\n"
    "HugePages_Total:       0\n"
    "Hugepagesize:       2048 kB\n";

TEST(MemoryInfo, TakesTotalAndAvailableAsBytes) {
  const auto status = parseMeminfo(kMachine);
  EXPECT_EQ(status.totalPhys, 24680248 * kKiB);
  // MemAvailable, not MemFree: the kernel's own estimate of what can be had without swapping.
  EXPECT_EQ(status.availPhys, 12340124 * kKiB);
  // The page file figures are memory plus swap: 24680248 + 2097148 = 26777396 kB in total, and
  // 12340124 + 1048574 = 13388698 kB still to be had.
  EXPECT_EQ(status.totalPageFile, (24680248 + 2097148) * kKiB);
  EXPECT_EQ(status.availPageFile, (12340124 + 1048574) * kKiB);
  // The load is the share of memory that is not available, in percent: 12340124 of 24680248 kB is
  // exactly half.
  EXPECT_EQ(status.memoryLoad, 50u);
}

TEST(MemoryInfo, KeepsCountsAbove4GiBWhole) {
  // 6 TiB: far past what a 32-bit byte count holds.
  const auto status = parseMeminfo(
      "MemTotal:    6442450944 kB\nMemAvailable: 5368709120 kB\nSwapTotal: 0 kB\nSwapFree: 0 kB\n");
  EXPECT_EQ(status.totalPhys, 6442450944ull * kKiB);
  EXPECT_EQ(status.availPhys, 5368709120ull * kKiB);
  // 1 TiB of 6 is in use, 16.67 percent. The expected 17 shows that the fraction is not simply cut
  // off, which would give 16.
  EXPECT_EQ(status.memoryLoad, 17u);
}

struct AvailableCase {
  const char* what;
  const char* text;
  std::uint64_t availKiB;
};

void PrintTo(const AvailableCase& c, std::ostream* out) {
  *out << c.what;
}

class MemoryInfoAvailable : public testing::TestWithParam<AvailableCase> {};

TEST_P(MemoryInfoAvailable, IsMemAvailableOrWithoutItFreeBuffersAndCache) {
  EXPECT_EQ(parseMeminfo(GetParam().text).availPhys, GetParam().availKiB * kKiB);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MemoryInfoAvailable,
    testing::Values(
        AvailableCase{"MemAvailable when the kernel gives it",
                      "MemTotal: 1000 kB\nMemFree: 100 kB\nMemAvailable: 600 kB\nBuffers: 20 kB\n"
                      "Cached: 300 kB\n",
                      600},
        AvailableCase{"an old kernel's free, buffers and cache",
                      "MemTotal: 1000 kB\nMemFree: 100 kB\nBuffers: 20 kB\nCached: 300 kB\n", 420},
        AvailableCase{"the same in another order",
                      "Cached: 300 kB\nMemTotal: 1000 kB\nBuffers: 20 kB\nMemFree: 100 kB\n", 420},
        AvailableCase{"all of the memory",
                      "MemTotal: 1000 kB\nMemFree: 500 kB\nBuffers: 0 kB\n"
                      "Cached: 500 kB\n",
                      1000}));

// Without swap lines the page file total is the physical total alone, and memory that is wholly
// available gives a load of 0 rather than an error.
TEST(MemoryInfo, SwapIsOptional) {
  const auto status = parseMeminfo("MemTotal: 1000 kB\nMemAvailable: 1000 kB\n");
  EXPECT_EQ(status.totalPageFile, 1000 * kKiB);
  EXPECT_EQ(status.memoryLoad, 0u);
}

struct BadText {
  const char* what;
  const char* text;
  const char* field;  // the error names it
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of BadText.
// Without it a failing case would be shown as the raw bytes of three pointers.
void PrintTo(const BadText& c, std::ostream* out) {
  *out << c.what;
}

class MemoryInfoRefuses : public testing::TestWithParam<BadText> {};

TEST_P(MemoryInfoRefuses, NamingTheField) {
  try {
    parseMeminfo(GetParam().text);
    // FAIL returns from the test body, so it does not end up in the catch below. An exception that
    // is no runtime_error passes the catch and fails the test too.
    FAIL() << "accepted " << GetParam().what;
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find(GetParam().field), std::string::npos) << error.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MemoryInfoRefuses,
    testing::Values(
        BadText{"empty text", "", "MemTotal"},
        BadText{"no MemAvailable, and no page cache to estimate it",
                "MemTotal: 1000 kB\nMemFree: 10 kB\nBuffers: 1 kB\n", "Cached"},
        BadText{"no MemAvailable, and no free figure",
                "MemTotal: 1000 kB\nBuffers: 1 kB\nCached: 1 kB\n", "MemFree"},
        BadText{"an estimate beyond the total",
                "MemTotal: 1000 kB\nMemFree: 600 kB\nBuffers: 1 kB\nCached: 400 kB\n",
                "exceeds MemTotal"},
        BadText{"an estimate beyond 64 bits",
                "MemTotal: 1000 kB\nMemFree: 18014398509481983 kB\nBuffers: 0 kB\n"
                "Cached: 18014398509481983 kB\n",
                "Cached"},
        BadText{"a word for a number", "MemTotal: lots kB\nMemAvailable: 1 kB\n", "MemTotal"},
        BadText{"a negative number", "MemTotal: 1000 kB\nMemAvailable: -1 kB\n", "MemAvailable"},
        BadText{"no unit", "MemTotal: 1000\nMemAvailable: 10 kB\n", "MemTotal"},
        BadText{"another unit", "MemTotal: 1000 MB\nMemAvailable: 10 kB\n", "MemTotal"},
        BadText{"trailing text", "MemTotal: 1000 kB x\nMemAvailable: 10 kB\n", "MemTotal"},
        BadText{"no value", "MemTotal:\nMemAvailable: 10 kB\n", "MemTotal"},
        BadText{"a value beyond 64 bits", "MemTotal: 99999999999999999999 kB\nMemAvailable: 1 kB\n",
                "MemTotal"},
        BadText{"bytes beyond 64 bits", "MemTotal: 18014398509481985 kB\nMemAvailable: 1 kB\n",
                "MemTotal"},
        BadText{"a field twice", "MemTotal: 1000 kB\nMemTotal: 2000 kB\nMemAvailable: 1 kB\n",
                "MemTotal"},
        BadText{"no memory at all", "MemTotal: 0 kB\nMemAvailable: 0 kB\n", "MemTotal"},
        BadText{"more available than there is", "MemTotal: 1000 kB\nMemAvailable: 1001 kB\n",
                "MemAvailable"},
        BadText{"more swap free than there is",
                "MemTotal: 1000 kB\nMemAvailable: 10 kB\nSwapTotal: 5 kB\nSwapFree: 6 kB\n",
                "SwapFree"}));

TEST(MemoryInfo, ReadsThisMachine) {
  const auto status = linuxqt::LinuxMemoryInfo().memoryStatus();
  EXPECT_GT(status.totalPhys, 0u);
  EXPECT_LE(status.availPhys, status.totalPhys);
}

// The reader keeps its buffer from read to read: each read is the file as it is now, whole.
TEST(MemoryInfo, ReadsTheFileWholeEachTime) {
  const std::string path = testing::TempDir() + "meminfo";
  const std::string padding(9000, ' ');  // more than one read's worth before the figures
  struct Content {
    std::string text;
    std::uint64_t totalKiB;
  };
  // The order matters. The long text makes the buffer grow, and the short one after it would show
  // any stale tail, which holds a second MemTotal. The last has its figures first and runs on past
  // them.
  const Content contents[] = {
      {padding + "\nMemTotal: 4000 kB\nMemAvailable: 1000 kB\n", 4000},
      {"MemTotal: 3000 kB\nMemAvailable: 1000 kB\n", 3000},
      {"MemTotal: 2000 kB\nMemAvailable: 1000 kB\n" + padding + "\nSwapTotal: 7 kB\n", 2000},
  };
  linuxqt::LinuxMemoryInfo reader(path);
  for (const Content& content : contents) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // reader looks.
    std::ofstream(path, std::ios::trunc) << content.text;
    const auto status = reader.memoryStatus();
    EXPECT_EQ(status.totalPhys, content.totalKiB * kKiB);
    EXPECT_EQ(status.availPhys, 1000 * kKiB);
  }
  // Opening with trunc empties the file. Figures left in the buffer from the last read must not be
  // taken for an answer.
  std::ofstream(path, std::ios::trunc);
  EXPECT_THROW(reader.memoryStatus(), std::runtime_error) << "an empty file";
  std::remove(path.c_str());
}

TEST(MemoryInfo, AMissingFileIsAnError) {
  EXPECT_THROW(linuxqt::LinuxMemoryInfo("/nonexistent/meminfo").memoryStatus(), std::runtime_error);
}

}  // namespace
