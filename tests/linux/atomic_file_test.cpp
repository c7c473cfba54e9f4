// A file replaced whole: the folders made for it are the user's alone, and what an interrupted
// write left behind never shows through. The session's fallback folder is the user's alone too.
#include "platform/linux/atomic_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "platform/linux/session_lock.h"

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

// Without $XDG_RUNTIME_DIR the lock and the socket live in a folder under /tmp, where anyone may
// have made the name first.
struct FallbackCase {
  const char* what;
  void (*plant)(const fs::path& folder);  // what is at the path before the program asks
  bool taken;
};

void PrintTo(const FallbackCase& c, std::ostream* out) {
  *out << c.what;
}

class SessionFallbackFolder : public AtomicFile,
                              public testing::WithParamInterface<FallbackCase> {};

TEST_P(SessionFallbackFolder, IsMadeOrTakenOnlyWhenItIsTheUsersAlone) {
  const fs::path folder = folder_ / "tavorix-session";
  GetParam().plant(folder);
  if (!GetParam().taken) {
    EXPECT_THROW(linuxqt::privateFolder(folder.string()), std::runtime_error);
    return;
  }
  EXPECT_EQ(linuxqt::privateFolder(folder.string()), folder.string());
  EXPECT_EQ(modeOf(folder), 0700u);
}

void makeFolder(const fs::path& folder, unsigned mode) {
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  ASSERT_EQ(::chmod(folder.c_str(), mode), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SessionFallbackFolder,
    testing::Values(
        FallbackCase{"Absent", [](const fs::path&) {}, true},
        FallbackCase{"OursAlready", [](const fs::path& f) { makeFolder(f, 0700); }, true},
        FallbackCase{"ReadableByOthers", [](const fs::path& f) { makeFolder(f, 0755); }, false},
        FallbackCase{"WritableByAll", [](const fs::path& f) { makeFolder(f, 0777); }, false},
        FallbackCase{"AFile", [](const fs::path& f) { std::ofstream(f) << "x"; }, false},
        FallbackCase{"ALinkToAPrivateFolder",
                     [](const fs::path& f) {
                       makeFolder(f.string() + "-target", 0700);
                       fs::create_directory_symlink(f.string() + "-target", f);
                     },
                     false}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
