// A /proc file kept open between reads: each read is the file's text of now, and a file that could
// not be opened is tried again.
#include "platform/linux/proc_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

namespace {

// The kernel writes /proc/uptime anew for every read from its start, in hundredths of a second.
TEST(ProcFile, EachReadIsTheKernelsTextOfNow) {
  linuxqt::ProcFile uptime("/proc/uptime");
  std::string first;
  ASSERT_TRUE(uptime.read(first));
  ASSERT_FALSE(first.empty());
  std::string later = first;
  for (int attempt = 0; attempt < 100 && later == first; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(uptime.read(later));
  }
  EXPECT_NE(later, first);
  // One whole line, read from the start and not from where the earlier read ended.
  ASSERT_FALSE(later.empty());
  EXPECT_EQ(later.find('\n'), later.size() - 1);
}

TEST(ProcFile, AFileMissingAtFirstIsOpenedOnceItIsThere) {
  const std::string path = testing::TempDir() + "proc_file_late";
  std::remove(path.c_str());
  linuxqt::ProcFile file(path);
  std::string text = "left from before";
  EXPECT_FALSE(file.read(text));
  std::ofstream(path) << "MemTotal: 1 kB\n";
  ASSERT_TRUE(file.read(text));
  EXPECT_EQ(text, "MemTotal: 1 kB\n");
  std::remove(path.c_str());
}

// Read whole whatever its size, one byte short of the first buffer, just filling it, or over it.
TEST(ProcFile, AFileOfAnySizeIsReadWhole) {
  const std::string path = testing::TempDir() + "proc_file_sizes";
  linuxqt::ProcFile file(path);
  std::string text;
  for (const std::size_t size : {0, 1, 4095, 4096, 4097, 8192, 20000, 10}) {
    std::string written(size, 'x');
    for (std::size_t at = 0; at < size; at += 7) written[at] = static_cast<char>('a' + at % 26);
    std::ofstream(path, std::ios::trunc) << written;
    ASSERT_TRUE(file.read(text)) << size;
    EXPECT_EQ(text, written) << size << " bytes";
  }
  std::remove(path.c_str());
}

}  // namespace
