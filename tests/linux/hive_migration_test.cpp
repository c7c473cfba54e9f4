// The earlier hive file, registry.hive, read once into the REGEDIT4 file and kept as
// registry.hive.old; and a damaged file of either kind kept whole beside a new start.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>

#include "platform/linux/hive_text.h"
#include "registry_fixture.h"

namespace {

using namespace std::string_view_literals;
using testing::registry::Bytes;
using testing::registry::HiveRegistry;
using testing::registry::kAutoLaunch;
using testing::registry::readFile;
using testing::registry::writeFile;
namespace fs = std::filesystem;

// Starts LinuxRegistry on hand-made files beside hive_ and checks both what it returns and what is
// left on disk. A registry object stands for one start of the program, so inner blocks end its
// life before the files are inspected or the next start is made. The migration tests share this
// sample and the check of its values, and HiveDamaged adds a table of broken files run through one
// test on the same fixture.
constexpr char kEarlier[] =
    "Tavorix registry hive 1\n"
    "\n"
    "[HKEY_LOCAL_MACHINE\\Software\\Corvane Software\\Tavorix]\n"
    "\"Interval\"=dword:00000005\n"
    "\"Path\"=sz:\"C:\\\\x \\\"q\\\"\\x0a\"\n"
    "\"Blob\"=hex(3):00,ff\n"
    "\"Short\"=hex(4):01,02\n";

class HiveMigration : public HiveRegistry {
 protected:
  fs::path earlier() const { return hive_.parent_path() / "registry.hive"; }

  // Checks the values of kEarlier through the registry.
  void expectEarlierValues(linuxqt::LinuxRegistry& registry) {
    const platform::HKey key = open(registry, platform::kHkeyLocalMachine);
    std::uint32_t type = 0;
    // Dword bytes are little-endian: 00000005 in the text gives 5, 0, 0, 0.
    EXPECT_EQ(get(registry, key, "Interval", type), (Bytes{5, 0, 0, 0}));
    EXPECT_EQ(type, platform::kRegDword);
    // The escapes for backslash, quote and \x0a become one byte apiece, and the final zero, which
    // the text does not write, is added.
    EXPECT_EQ(get(registry, key, "Path", type),
              (Bytes{'C', ':', '\\', 'x', ' ', '"', 'q', '"', '\n', 0}));
    EXPECT_EQ(type, platform::kRegSz);
    EXPECT_EQ(get(registry, key, "Blob", type), (Bytes{0, 0xFF}));
    EXPECT_EQ(type, platform::kRegBinary);
    // The type does not force a length: two bytes stored as a dword stay two bytes and are not
    // filled up to four.
    EXPECT_EQ(get(registry, key, "Short", type), (Bytes{1, 2}));
    EXPECT_EQ(type, platform::kRegDword);
  }
};

TEST_F(HiveMigration, TheEarlierFileIsReadOnceWrittenAnewAndKept) {
  writeFile(earlier(), kEarlier);
  {
    linuxqt::LinuxRegistry registry(hive_, autostart_, kAutoLaunch);
    expectEarlierValues(registry);
  }
  EXPECT_FALSE(fs::exists(earlier()));
  EXPECT_EQ(readFile(earlier().string() + ".old"), kEarlier);
  const std::string text = readFile(hive_);
  EXPECT_TRUE(text.starts_with("REGEDIT4\n\n")) << text;
  EXPECT_EQ(linuxqt::parseHive(text), linuxqt::parseLegacyHive(kEarlier));

  // The next start reads the new file alone; a changed value stays changed.
  {
    linuxqt::LinuxRegistry registry(hive_, autostart_, kAutoLaunch);
    expectEarlierValues(registry);
    ASSERT_EQ(set(registry, open(registry, platform::kHkeyLocalMachine), "Interval",
                  platform::kRegDword, {7, 0, 0, 0}),
              0);
  }
  writeFile(earlier(), kEarlier);  // as if put back by hand: the new file wins
  linuxqt::LinuxRegistry restarted(hive_, autostart_, kAutoLaunch);
  std::uint32_t type = 0;
  EXPECT_EQ(get(restarted, open(restarted, platform::kHkeyLocalMachine), "Interval", type),
            (Bytes{7, 0, 0, 0}));
  EXPECT_EQ(readFile(earlier()), kEarlier);
}

TEST_F(HiveMigration, WhenTheNewFileCannotBeWrittenTheEarlierOneStaysAndStillApplies) {
  writeFile(earlier(), kEarlier);
  fs::create_directories(hive_.string() + ".tmp");  // the new file cannot be made
  {
    linuxqt::LinuxRegistry registry(hive_, autostart_, kAutoLaunch);
    expectEarlierValues(registry);
  }
  EXPECT_EQ(readFile(earlier()), kEarlier);
  EXPECT_FALSE(fs::exists(hive_));

  fs::remove(hive_.string() + ".tmp");
  {
    linuxqt::LinuxRegistry registry(hive_, autostart_, kAutoLaunch);
    expectEarlierValues(registry);
  }
  EXPECT_TRUE(fs::exists(hive_));
  EXPECT_FALSE(fs::exists(earlier()));
}

// A damaged file is reported with its place and line, kept byte for byte, and the settings
// start anew beside it.
struct DamagedFile {
  const char* what;
  const char* name;  // in the configuration folder
  // A view keeps zero bytes inside the text. Such cases need the sv suffix, because a plain
  // literal would end at its first zero.
  std::string_view text;
  // Counted from 1; for a value that is cut short, the line the value stands on.
  int line;
};

void PrintTo(const DamagedFile& c, std::ostream* out) {
  *out << c.what;
}

class HiveDamaged : public HiveMigration, public testing::WithParamInterface<DamagedFile> {};

TEST_P(HiveDamaged, IsKeptWholeAndReported) {
  const fs::path file = hive_.parent_path() / GetParam().name;
  const std::string damaged(GetParam().text);
  writeFile(file, damaged);

  linuxqt::LinuxRegistry registry(hive_, autostart_, kAutoLaunch);
  platform::HKey key = 0;
  try {
    registry.createKey(platform::kHkeyLocalMachine, testing::registry::kSettings,
                       platform::kKeyAllAccess, key);
    FAIL() << "a damaged file was taken";
  } catch (const std::runtime_error& error) {
    const std::string said = error.what();
    EXPECT_NE(said.find(file.string() + " is damaged"), std::string::npos) << said;
    EXPECT_NE(said.find("line " + std::to_string(GetParam().line) + ":"), std::string::npos)
        << said;
    EXPECT_NE(said.find(file.string() + ".bad"), std::string::npos) << said;
  }
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(readFile(file.string() + ".bad"), damaged);

  key = open(registry, platform::kHkeyLocalMachine);
  ASSERT_EQ(set(registry, key, "Auto", platform::kRegDword, {1, 0, 0, 0}), 0);
  EXPECT_EQ(readFile(file.string() + ".bad"), damaged);
  linuxqt::LinuxRegistry restarted(hive_, autostart_, kAutoLaunch);
  std::uint32_t type = 0;
  EXPECT_EQ(get(restarted, open(restarted, platform::kHkeyLocalMachine), "Auto", type),
            (Bytes{1, 0, 0, 0}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HiveDamaged,
    testing::Values(
        DamagedFile{"empty", "registry.reg", "", 1},
        DamagedFile{"binary", "registry.reg",
                    "\x7f"
                    "ELF\x02\x01\x01\0\0\0\n\xff\xfe"sv,
                    1},
        DamagedFile{"a zero byte in a text", "registry.reg",
                    "REGEDIT4\n\n[HKEY_CURRENT_USER\\A]\n\"x\"=\"a\0b\"\n"sv, 4},
        DamagedFile{"cut short in a text", "registry.reg",
                    "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software]\n\"Path\"=\"C:\\\\Pro", 4},
        DamagedFile{"cut short in hex data", "registry.reg",
                    "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software]\n\"x\"=hex:01,\\\n", 4},
        DamagedFile{"the earlier format under the new name", "registry.reg",
                    "Tavorix registry hive 1\n[HKEY_LOCAL_MACHINE\\Software]\n", 1},
        DamagedFile{"a damaged earlier file", "registry.hive",
                    "Tavorix registry hive 1\n[HKEY_LOCAL_MACHINE\\Software]\n\"x\"=sz:\"a", 3}));

}  // namespace
