// The advapi32 registry behind our registry interface: roots, the size protocol, deletes.
#include "platform/win32/registry.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>

namespace {

constexpr char kKey[] = "Software\\Tavorix Backend Test";

// Each test has a key of its own in the build's Wine prefix, since tests run at once there.
class Win32RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegDeleteTreeA(HKEY_CURRENT_USER, ownKey.c_str());
    ASSERT_EQ(registry.createKey(platform::kHkeyCurrentUser, ownKey, platform::kKeyAllAccess, key),
              platform::kErrorSuccess);
  }
  void TearDown() override {
    registry.closeKey(key);
    RegDeleteTreeA(HKEY_CURRENT_USER, ownKey.c_str());
  }
  void setDword(std::uint32_t value) {
    ASSERT_EQ(registry.setValue(key, "Interval", platform::kRegDword,
                                reinterpret_cast<const std::uint8_t*>(&value), sizeof value),
              platform::kErrorSuccess);
  }

  const std::string ownKey =
      std::string(kKey) + " " + testing::UnitTest::GetInstance()->current_test_info()->name();
  win32::Win32Registry registry;
  platform::HKey key = 0;
};

TEST_F(Win32RegistryTest, ReadsBackAValueWithItsTypeAndSize) {
  setDword(42);
  std::uint32_t type = 0;
  std::uint32_t value = 0;
  // The size works both ways: the capacity of the buffer going in, the size of the stored value
  // coming out.
  std::uint32_t size = sizeof value;
  ASSERT_EQ(
      registry.queryValue(key, "Interval", &type, reinterpret_cast<std::uint8_t*>(&value), &size),
      platform::kErrorSuccess);
  EXPECT_EQ(type, platform::kRegDword);
  EXPECT_EQ(size, 4u);
  EXPECT_EQ(value, 42u);
}

TEST_F(Win32RegistryTest, AsksForTheSizeAloneOrReportsATooSmallBuffer) {
  setDword(7);
  std::uint32_t size = 0;
  // A null buffer with a size of 0 is a question for the size, so it succeeds and does not report
  // more data.
  ASSERT_EQ(registry.queryValue(key, "Interval", nullptr, nullptr, &size), platform::kErrorSuccess);
  EXPECT_EQ(size, 4u);
  std::uint8_t small[2];
  // Two bytes cannot hold a DWORD. The call fails, yet the size still comes back as 4, so a caller
  // can grow its buffer and ask again.
  size = sizeof small;
  EXPECT_EQ(registry.queryValue(key, "Interval", nullptr, small, &size), platform::kErrorMoreData);
  EXPECT_EQ(size, 4u);
}

TEST_F(Win32RegistryTest, ADeletedValueIsGone) {
  setDword(1);
  ASSERT_EQ(registry.deleteValue(key, "Interval"), platform::kErrorSuccess);
  std::uint32_t size = 0;
  EXPECT_EQ(registry.queryValue(key, "Interval", nullptr, nullptr, &size),
            platform::kErrorFileNotFound);
  // A second delete reports the missing value instead of succeeding quietly.
  EXPECT_EQ(registry.deleteValue(key, "Interval"), platform::kErrorFileNotFound);
}

TEST_F(Win32RegistryTest, OpensWhatCreateMadeUnderTheSameRoot) {
  setDword(5);
  platform::HKey reopened = 0;
  ASSERT_EQ(registry.openKey(platform::kHkeyCurrentUser, ownKey, platform::kKeyRead, reopened),
            platform::kErrorSuccess);
  std::uint32_t value = 0;
  std::uint32_t size = sizeof value;
  EXPECT_EQ(registry.queryValue(reopened, "Interval", nullptr,
                                reinterpret_cast<std::uint8_t*>(&value), &size),
            platform::kErrorSuccess);
  EXPECT_EQ(value, 5u);
  EXPECT_EQ(registry.closeKey(reopened), platform::kErrorSuccess);
}

TEST(Win32Registry, MachineWideKeysCanBeMadeAndAMissingOneIsNotFound) {
  win32::Win32Registry registry;
  platform::HKey key = 0;
  // Creating a key under the machine root needs an account with write access there.
  ASSERT_EQ(registry.createKey(platform::kHkeyLocalMachine, kKey, platform::kKeyAllAccess, key),
            platform::kErrorSuccess);
  EXPECT_EQ(registry.closeKey(key), platform::kErrorSuccess);
  EXPECT_EQ(registry.openKey(platform::kHkeyLocalMachine, "Software\\Tavorix No Such Key",
                             platform::kKeyRead, key),
            platform::kErrorFileNotFound);
  // The roots are the system's; closing one is harmless.
  EXPECT_EQ(registry.closeKey(platform::kHkeyLocalMachine), platform::kErrorSuccess);
}

}  // namespace
