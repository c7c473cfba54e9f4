// The hive-file registry: values of every type survive a restart byte for byte, every change is
// on disk at once and whole, and a damaged file is kept and reported, never overwritten.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "registry_fixture.h"

namespace {

using testing::registry::Bytes;
using testing::registry::HiveRegistry;
using testing::registry::kAutoLaunch;
using testing::registry::kSettings;
using testing::registry::readFile;
using testing::registry::writeFile;
namespace fs = std::filesystem;

struct StoredValue {
  std::string name;
  std::uint32_t type;
  Bytes data;
};

const std::vector<StoredValue> kValues = {
    {"Interval", platform::kRegDword, {5, 0, 0, 0}},
    {"RAM1", platform::kRegDword, {0xFF, 0xFF, 0xFF, 0xFF}},
    {"Optimize", platform::kRegDword, {0x70, 0x11, 0x01, 0x00}},  // 70,000 MB on a large machine
    {"Path", platform::kRegSz, {'C', ':', '\\', 'x', ' ', '"', 'q', '"', 0}},
    {"Accents", platform::kRegSz, {0xC3, 0xA9, '\n', '\t', 0}},
    {"Inner NUL", platform::kRegSz, {'a', 0, 'b', 0}},
    {"No terminator", platform::kRegSz, {'a', 'b'}},
    {"Blob", platform::kRegBinary, {0, 1, 0x7F, 0x80, 0xFF, '[', ']', '='}},
    {"Empty", platform::kRegBinary, {}},
    {"Short dword", platform::kRegDword, {1, 2}},
    {"Odd type", 11, {1, 2, 3, 4, 5, 6, 7, 8}},
    {"Name with \"quotes\", = and \\", platform::kRegSz, {'v', 0}},
    {"", platform::kRegSz, {'d', 'e', 'f', 0}},
};

TEST_F(HiveRegistry, EveryValueSurvivesARestartByteForByte) {
  {
    linuxqt::LinuxRegistry registry(hive_, autostart_, kAutoLaunch);
    const platform::HKey key = open(registry, platform::kHkeyLocalMachine);
    for (const auto& value : kValues) {
      ASSERT_EQ(set(registry, key, value.name, value.type, value.data), platform::kErrorSuccess)
          << value.name;
    }
    EXPECT_EQ(registry.closeKey(key), platform::kErrorSuccess);
  }
  linuxqt::LinuxRegistry restarted(hive_, autostart_, kAutoLaunch);
  platform::HKey key = 0;
  // Keys and names are found whatever their case, as on Windows.
  ASSERT_EQ(restarted.openKey(platform::kHkeyLocalMachine, "SOFTWARE\\corvane software\\TAVORIX",
                              platform::kKeyRead, key),
            platform::kErrorSuccess);
  for (const auto& value : kValues) {
    std::uint32_t type = 0;
    EXPECT_EQ(get(restarted, key, value.name, type), value.data) << value.name;
    EXPECT_EQ(type, value.type) << value.name;
  }
  std::uint32_t type = 0;
  EXPECT_EQ(get(restarted, key, "interval", type), (Bytes{5, 0, 0, 0}));
  EXPECT_FALSE(fs::exists(hive_.string() + ".tmp"));
}

TEST_F(HiveRegistry, AValueWrittenAgainInOtherCaseKeepsItsFirstSpellingInTheFile) {
  {
    linuxqt::LinuxRegistry registry(hive_, autostart_, kAutoLaunch);
    const platform::HKey key = open(registry, platform::kHkeyLocalMachine);
    ASSERT_EQ(set(registry, key, "Optimize", platform::kRegDword, {10, 0, 0, 0}), 0);
    ASSERT_EQ(set(registry, key, "OPTIMIZE", platform::kRegDword, {20, 0, 0, 0}), 0);
    registry.closeKey(key);
  }
  const std::string text = readFile(hive_);
  EXPECT_NE(text.find("\"Optimize\"=dword:00000014"), std::string::npos) << text;
  EXPECT_EQ(text.find("OPTIMIZE"), std::string::npos) << text;
  linuxqt::LinuxRegistry restarted(hive_, autostart_, kAutoLaunch);
  const platform::HKey key = open(restarted, platform::kHkeyLocalMachine);
  ASSERT_EQ(set(restarted, key, "optimize", platform::kRegDword, {30, 0, 0, 0}), 0);
  EXPECT_NE(readFile(hive_).find("\"Optimize\"=dword:0000001e"), std::string::npos)
      << "read back from the file, the name keeps its spelling too";
  restarted.closeKey(key);
}

TEST_F(HiveRegistry, MachineAndUserKeysAreApart) {
  linuxqt::LinuxRegistry registry(hive_, autostart_, kAutoLaunch);
  const platform::HKey machine = open(registry, platform::kHkeyLocalMachine);
  const platform::HKey user = open(registry, platform::kHkeyCurrentUser);
  ASSERT_EQ(set(registry, machine, "Auto", platform::kRegDword, {1, 0, 0, 0}), 0);
  std::uint32_t type = 0;
  EXPECT_TRUE(get(registry, user, "Auto", type).empty());
  platform::HKey key = 0;
  EXPECT_EQ(
      registry.openKey(platform::kHkeyCurrentUser, "Software\\Other", platform::kKeyRead, key),
      platform::kErrorFileNotFound);
}

TEST_F(HiveRegistry, AnswersAsTheWindowsCallsDo) {
  linuxqt::LinuxRegistry registry(hive_, autostart_, kAutoLaunch);
  const platform::HKey key = open(registry, platform::kHkeyLocalMachine);
  ASSERT_EQ(set(registry, key, "Text", platform::kRegSz, {'a', 'b', 'c', 0}), 0);

  std::uint8_t small[2];
  std::uint32_t size = sizeof small;
  std::uint32_t type = 0;
  EXPECT_EQ(registry.queryValue(key, "Text", &type, small, &size), platform::kErrorMoreData);
  EXPECT_EQ(size, 4u);
  EXPECT_EQ(registry.queryValue(key, "Missing", &type, nullptr, &size),
            platform::kErrorFileNotFound);
  EXPECT_EQ(registry.deleteValue(key, "TEXT"), platform::kErrorSuccess);
  EXPECT_EQ(registry.deleteValue(key, "Text"), platform::kErrorFileNotFound);
  EXPECT_EQ(registry.queryValue(0x1234567, "Text", &type, nullptr, &size),
            platform::kErrorInvalidHandle);

  platform::HKey readOnly = 0;
  ASSERT_EQ(registry.openKey(platform::kHkeyLocalMachine, kSettings, platform::kKeyRead, readOnly),
            0);
  EXPECT_EQ(set(registry, readOnly, "X", platform::kRegDword, {1, 0, 0, 0}),
            platform::kErrorAccessDenied);
  platform::HKey dyn = 0;
  EXPECT_EQ(
      registry.openKey(platform::kHkeyDynData, "PerfStats\\StatData", platform::kKeyRead, dyn),
      platform::kErrorFileNotFound);
}

TEST_F(HiveRegistry, AFailedWriteLeavesFileAndMemoryAsTheyWere) {
  linuxqt::LinuxRegistry registry(hive_, autostart_, kAutoLaunch);
  const platform::HKey key = open(registry, platform::kHkeyLocalMachine);
  ASSERT_EQ(set(registry, key, "Interval", platform::kRegDword, {5, 0, 0, 0}), 0);
  const std::string before = readFile(hive_);
  // The temporary file cannot be made: a folder stands in its place.
  fs::create_directory(hive_.string() + ".tmp");

  EXPECT_NE(set(registry, key, "Interval", platform::kRegDword, {9, 0, 0, 0}),
            platform::kErrorSuccess);
  EXPECT_EQ(readFile(hive_), before);
  std::uint32_t type = 0;
  EXPECT_EQ(get(registry, key, "Interval", type), (Bytes{5, 0, 0, 0}));

  fs::remove(hive_.string() + ".tmp");
  EXPECT_EQ(set(registry, key, "Interval", platform::kRegDword, {9, 0, 0, 0}), 0);
  linuxqt::LinuxRegistry restarted(hive_, autostart_, kAutoLaunch);
  EXPECT_EQ(get(restarted, open(restarted, platform::kHkeyLocalMachine), "Interval", type),
            (Bytes{9, 0, 0, 0}));
}

TEST_F(HiveRegistry, ADamagedFileIsKeptAsideAndReported) {
  const std::string damaged = "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software]\ngarbage\n";
  writeFile(hive_, damaged);
  writeFile(hive_.string() + ".bad", "an older damaged file\n");

  linuxqt::LinuxRegistry registry(hive_, autostart_, kAutoLaunch);
  platform::HKey key = 0;
  try {
    registry.createKey(platform::kHkeyLocalMachine, kSettings, platform::kKeyAllAccess, key);
    FAIL() << "a damaged hive was taken";
  } catch (const std::runtime_error& error) {
    const std::string text = error.what();
    EXPECT_NE(text.find(hive_.string()), std::string::npos) << text;
    EXPECT_NE(text.find("line 4"), std::string::npos) << text;
    EXPECT_NE(text.find(".bad.2"), std::string::npos) << text;
  }
  EXPECT_EQ(readFile(hive_.string() + ".bad.2"), damaged);
  EXPECT_EQ(readFile(hive_.string() + ".bad"), "an older damaged file\n");

  // The program goes on with a new hive beside the kept one.
  key = open(registry, platform::kHkeyLocalMachine);
  EXPECT_EQ(set(registry, key, "Auto", platform::kRegDword, {1, 0, 0, 0}), 0);
  EXPECT_EQ(readFile(hive_.string() + ".bad.2"), damaged);
  linuxqt::LinuxRegistry restarted(hive_, autostart_, kAutoLaunch);
  std::uint32_t type = 0;
  EXPECT_EQ(get(restarted, open(restarted, platform::kHkeyLocalMachine), "Auto", type),
            (Bytes{1, 0, 0, 0}));
}

TEST_F(HiveRegistry, AFileThatCannotBeReadIsNeverWrittenOver) {
  // Stands for any read error that is no damage (EIO, EMFILE...): a link that loops.
  fs::create_directories(hive_.parent_path());
  fs::create_symlink(hive_.filename(), hive_);
  linuxqt::LinuxRegistry registry(hive_, autostart_, kAutoLaunch);

  for (int attempt = 0; attempt < 2; ++attempt) {
    platform::HKey key = 0;
    EXPECT_THROW(
        registry.createKey(platform::kHkeyLocalMachine, kSettings, platform::kKeyAllAccess, key),
        std::runtime_error)
        << "attempt " << attempt;
  }
  EXPECT_TRUE(fs::is_symlink(hive_));

  // Once it reads again, its settings are there.
  fs::remove(hive_);
  {
    linuxqt::LinuxRegistry writer(hive_, autostart_, kAutoLaunch);
    ASSERT_EQ(set(writer, open(writer, platform::kHkeyLocalMachine), "Auto", platform::kRegDword,
                  {1, 0, 0, 0}),
              0);
  }
  std::uint32_t type = 0;
  EXPECT_EQ(get(registry, open(registry, platform::kHkeyLocalMachine), "Auto", type),
            (Bytes{1, 0, 0, 0}));
}

}  // namespace
