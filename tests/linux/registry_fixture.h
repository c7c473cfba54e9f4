// A registry on a hive file and an autostart folder of the test's own, and the calls that set
// and read a value in one line.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/linux/registry.h"

namespace testing::registry {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

inline constexpr char kSettings[] = "Software\\Corvane Software\\Tavorix";
// The value the program's entry names as its autostart entry.
inline const platform::AutoLaunchValue kAutoLaunch{
    "Software\\Microsoft\\Windows\\CurrentVersion\\Run", "Tavorix"};

// A file that cannot be opened gives an empty string, not an error.
inline std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void writeFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// Each test gets a new folder, removed with all its contents afterwards. Tests build their own
// registries on its paths, so that a second one can stand for a restart.
class HiveRegistry : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tavorix-hive-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    // mkdtemp has written the real name over the X's. Only this folder exists now; those of the
    // hive and the autostart entry do not.
    folder_ = pattern;
    hive_ = folder_ / "config" / "tavorix" / "registry.reg";
    autostart_ = folder_ / "config" / "autostart" / "tavorix.desktop";
  }
  void TearDown() override { fs::remove_all(folder_); }

  platform::HKey open(linuxqt::LinuxRegistry& registry, platform::HKey root,
                      std::uint32_t access = platform::kKeyAllAccess) {
    platform::HKey key = 0;
    // createKey also opens a key that is there already, so this serves after a restart too.
    EXPECT_EQ(registry.createKey(root, kSettings, access, key), platform::kErrorSuccess);
    return key;
  }
  static long set(linuxqt::LinuxRegistry& registry, platform::HKey key, const std::string& name,
                  std::uint32_t type, const Bytes& data) {
    return registry.setValue(key, name, type, data.data(), static_cast<std::uint32_t>(data.size()));
  }
  static Bytes get(linuxqt::LinuxRegistry& registry, platform::HKey key, const std::string& name,
                   std::uint32_t& type) {
    // Asks for the size first, with no buffer, then fetches the data. A missing value and an empty
    // one both give no bytes; only the type can tell them apart.
    std::uint32_t size = 0;
    if (registry.queryValue(key, name, &type, nullptr, &size) != platform::kErrorSuccess) return {};
    Bytes data(size);
    EXPECT_EQ(registry.queryValue(key, name, &type, data.data(), &size), platform::kErrorSuccess);
    return data;
  }

  fs::path folder_;
  fs::path hive_;
  fs::path autostart_;
};

}  // namespace testing::registry
