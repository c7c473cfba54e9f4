// A file replaced whole: the folders made for it are the user's alone, and what an interrupted
// write left behind never shows through.
#include "platform/linux/atomic_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

unsigned modeOf(const fs::path& path) {
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
  return status.st_mode & 07777;
}

class AtomicFile : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tavorix-atomic-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    folder_ = pattern;
    // The usual umask, which would leave a folder made with 0755 readable by everyone.
    previousMask_ = ::umask(022);
  }
  void TearDown() override {
    ::umask(previousMask_);
    fs::remove_all(folder_);
  }

  fs::path folder_;
  mode_t previousMask_ = 0;
};

TEST_F(AtomicFile, TheFoldersItMakesArePrivateToTheUser) {
  const fs::path file = folder_ / "config" / "tavorix" / "registry.reg";
  linuxqt::writeFileAtomically(file.string(), "REGEDIT4\n");
  EXPECT_EQ(modeOf(folder_ / "config"), 0700u);
  EXPECT_EQ(modeOf(folder_ / "config" / "tavorix"), 0700u);
  EXPECT_EQ(modeOf(file), 0600u);
  // The autostart entry is for the desktop to read, but its folder is still the user's.
  const fs::path entry = folder_ / "autostart" / "tavorix.desktop";
  linuxqt::writeFileAtomically(entry.string(), "[Desktop Entry]\n", 0644);
  EXPECT_EQ(modeOf(folder_ / "autostart"), 0700u);
  EXPECT_EQ(modeOf(entry), 0644u);
}

TEST_F(AtomicFile, ALongerTemporaryFileLeftByAnInterruptedWriteLeavesOnlyTheNewText) {
  const fs::path file = folder_ / "registry.reg";
  std::ofstream(file, std::ios::binary) << "the old text\n";
  std::ofstream(file.string() + ".tmp", std::ios::binary) << std::string(4096, 'x');
  linuxqt::writeFileAtomically(file.string(), "new\n");
  EXPECT_EQ(readFile(file), "new\n");
  EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
}

}  // namespace
