// What every backend's registry answers as the Windows registry does. Each test works under a key
// of its own below HKEY_CURRENT_USER, so that tests run at once on one registry (the Windows
// backend's is the Wine prefix's) leave each other alone. A traits type T, made with that key's
// path, makes the backend's registry with the key absent:
//   struct T { explicit T(const std::string& key); platform::Registry& registry(); };
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/registry.h"

namespace contract {

// Typed GoogleTest cases that hold a registry backend to one set of result codes, types and bytes.
// The fixture makes, opens, writes and reads keys below the current user's root, and the cases
// compare what comes back. Handles got through create and open are noted in opened_ and closed in
// TearDown, while the backend still exists. The keys and values themselves are not deleted here,
// so a backend whose store outlives a case has to clear it before the next one.
constexpr char kContractKey[] = "Software\\Tavorix Contract";

// The test's own key: kContractKey and the test's name.
inline std::string ownContractKey() {
  return std::string(kContractKey) + " " +
         testing::UnitTest::GetInstance()->current_test_info()->name();
}

// The same path with the case of every letter turned.
inline std::string inOtherCase(std::string path) {
  for (char& c : path) {
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    } else if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return path;
}

template <typename T>
class RegistryContract : public testing::Test {
 protected:
  using Bytes = std::vector<std::uint8_t>;

  platform::Registry& registry() { return backend_.registry(); }

  platform::HKey create() { return create(key_); }
  platform::HKey create(const std::string& subKey, std::uint32_t access = platform::kKeyAllAccess) {
    platform::HKey key = 0;
    EXPECT_EQ(registry().createKey(platform::kHkeyCurrentUser, subKey, access, key),
              platform::kErrorSuccess)
        << subKey;
    opened_.push_back(key);
    return key;
  }
  long open(const std::string& subKey, std::uint32_t access, platform::HKey& key) {
    const long result = registry().openKey(platform::kHkeyCurrentUser, subKey, access, key);
    if (result == platform::kErrorSuccess) opened_.push_back(key);
    return result;
  }
  long set(platform::HKey key, const std::string& name, std::uint32_t type, const Bytes& data) {
    return registry().setValue(key, name, type, data.data(),
                               static_cast<std::uint32_t>(data.size()));
  }
  // The value's type and bytes, asked for as the toolkit does: the size first, then the data.
  long get(platform::HKey key, const std::string& name, std::uint32_t& type, Bytes& data) {
    std::uint32_t size = 0;
    if (long error = registry().queryValue(key, name, &type, nullptr, &size)) return error;
    data.assign(size, 0xAA);
    const long result = registry().queryValue(key, name, &type, data.data(), &size);
    data.resize(size);
    return result;
  }

  // Results are ignored here. A handle that a case closes itself must be opened on the registry
  // directly, or it would be closed twice.
  void TearDown() override {
    for (platform::HKey key : opened_) registry().closeKey(key);
  }

  const std::string key_ = ownContractKey();
  T backend_{key_};
  std::vector<platform::HKey> opened_;
};

TYPED_TEST_SUITE_P(RegistryContract);

TYPED_TEST_P(RegistryContract, ValuesReadBackWithTheirTypesAndEveryByte) {
  struct Stored {
    const char* name;
    std::uint32_t type;
    std::vector<std::uint8_t> data;
  };
  const std::vector<Stored> values = {
      {"Interval", platform::kRegDword, {5, 0, 0, 0}},
      {"Negative", platform::kRegDword, {0xEC, 0xFF, 0xFF, 0xFF}},
      {"Above 16 bits", platform::kRegDword, {0x70, 0x11, 0x01, 0x00}},  // 70,000
      {"High bit", platform::kRegDword, {0xFF, 0xFF, 0xFF, 0xFF}},
      {"Path", platform::kRegSz, {'C', ':', '\\', 'a', ' ', 'b', '.', 'e', 'x', 'e', 0}},
      {"No terminator", platform::kRegSz, {'a', 'b'}},
      {"Inner zero", platform::kRegSz, {'a', 0, 'b', 0}},
      {"Short dword", platform::kRegDword, {1, 2}},
      {"Long dword", platform::kRegDword, {1, 2, 3, 4, 5}},
      {"Blob", platform::kRegBinary, {0, 0xFF, '"', '\\', '\n'}},
      {"Empty", platform::kRegBinary, {}},
      {"Other type", 11, {1, 2, 3, 4, 5, 6, 7, 8}},
  };
  const platform::HKey key = this->create();
  for (const auto& value : values) {
    ASSERT_EQ(this->set(key, value.name, value.type, value.data), platform::kErrorSuccess)
        << value.name;
  }
  for (const auto& value : values) {
    std::uint32_t type = 0;
    typename TestFixture::Bytes data;
    EXPECT_EQ(this->get(key, value.name, type, data), platform::kErrorSuccess) << value.name;
    EXPECT_EQ(type, value.type) << value.name;
    EXPECT_EQ(data, value.data) << value.name;
  }
}

TYPED_TEST_P(RegistryContract, ATooSmallBufferIsToldTheSizeAndTheTypeAloneNeedsNoSize) {
  const platform::HKey key = this->create();
  ASSERT_EQ(this->set(key, "Text", platform::kRegSz, {'a', 'b', 'c', 0}), platform::kErrorSuccess);
  std::uint8_t small[2] = {};
  std::uint32_t size = sizeof small;
  std::uint32_t type = 0;
  EXPECT_EQ(this->registry().queryValue(key, "Text", &type, small, &size),
            platform::kErrorMoreData);
  // The size goes in as 2, the room in the buffer, and comes out as 4, what the value needs with
  // its terminating zero.
  EXPECT_EQ(size, 4u);
  // Cleared so that the type left by the first query cannot pass for an answer to the second.
  type = 0;
  EXPECT_EQ(this->registry().queryValue(key, "Text", &type, nullptr, nullptr),
            platform::kErrorSuccess);
  EXPECT_EQ(type, platform::kRegSz);
}

TYPED_TEST_P(RegistryContract, KeysAndValueNamesIgnoreCase) {
  const platform::HKey key = this->create(this->key_ + "\\Inner\\Deep");
  ASSERT_EQ(this->set(key, "Interval", platform::kRegDword, {7, 0, 0, 0}), platform::kErrorSuccess);
  ASSERT_EQ(this->set(key, "INTERVAL", platform::kRegDword, {8, 0, 0, 0}), platform::kErrorSuccess);
  platform::HKey again = 0;
  ASSERT_EQ(this->open(inOtherCase(this->key_) + "\\INNER\\deep", platform::kKeyRead, again),
            platform::kErrorSuccess);
  std::uint32_t type = 0;
  typename TestFixture::Bytes data;
  EXPECT_EQ(this->get(again, "interval", type, data), platform::kErrorSuccess);
  EXPECT_EQ(data, (typename TestFixture::Bytes{8, 0, 0, 0}));
  // The keys above a created key are made with it.
  platform::HKey above = 0;
  EXPECT_EQ(this->open(this->key_ + "\\Inner", platform::kKeyRead, above), platform::kErrorSuccess);
}

TYPED_TEST_P(RegistryContract, AHandleDoesOnlyWhatItsAccessAllows) {
  this->create();
  struct Case {
    const char* what;
    std::uint32_t access;
    bool mayRead;
    bool mayWrite;
  };
  const Case cases[] = {
      {"all access", platform::kKeyAllAccess, true, true},
      {"read", platform::kKeyRead, true, false},
      {"query only", platform::kKeyQueryValue, true, false},
      {"set only", platform::kKeySetValue, false, true},
      {"create only", platform::kKeyCreateSubKey, false, false},
  };
  for (const Case& c : cases) {
    platform::HKey key = 0;
    ASSERT_EQ(this->open(this->key_, c.access, key), platform::kErrorSuccess) << c.what;
    const auto expected = [](bool allowed) {
      return allowed ? platform::kErrorSuccess : platform::kErrorAccessDenied;
    };
    EXPECT_EQ(this->set(key, "Written", platform::kRegDword, {1, 0, 0, 0}), expected(c.mayWrite))
        << c.what;
    std::uint32_t type = 0;
    std::uint32_t size = 0;
    const long read = this->registry().queryValue(key, "Written", &type, nullptr, &size);
    if (c.mayRead) {
      EXPECT_NE(read, platform::kErrorAccessDenied) << c.what;
    } else {
      EXPECT_EQ(read, platform::kErrorAccessDenied) << c.what;
    }
    EXPECT_EQ(this->registry().deleteValue(key, "Written"),
              c.mayWrite ? platform::kErrorSuccess : platform::kErrorAccessDenied)
        << c.what;
  }
}

TYPED_TEST_P(RegistryContract, WhatIsNotThereIsNotFoundAndABadHandleIsInvalid) {
  const platform::HKey key = this->create();
  platform::HKey missing = 0;
  EXPECT_EQ(this->open(this->key_ + "\\Missing", platform::kKeyRead, missing),
            platform::kErrorFileNotFound);
  std::uint32_t size = 0;
  EXPECT_EQ(this->registry().queryValue(key, "Missing", nullptr, nullptr, &size),
            platform::kErrorFileNotFound);
  EXPECT_EQ(this->registry().deleteValue(key, "Missing"), platform::kErrorFileNotFound);

  platform::HKey closed = 0;
  ASSERT_EQ(this->registry().openKey(platform::kHkeyCurrentUser, this->key_,
                                     platform::kKeyAllAccess, closed),
            platform::kErrorSuccess);
  ASSERT_EQ(this->registry().closeKey(closed), platform::kErrorSuccess);
  EXPECT_EQ(this->registry().queryValue(closed, "Missing", nullptr, nullptr, &size),
            platform::kErrorInvalidHandle);
  EXPECT_EQ(this->set(closed, "X", platform::kRegDword, {1, 0, 0, 0}),
            platform::kErrorInvalidHandle);
  EXPECT_EQ(this->registry().closeKey(closed), platform::kErrorInvalidHandle);
}

TYPED_TEST_P(RegistryContract, EveryRootOpensAsItselfAndClosingOneIsHarmless) {
  for (const platform::HKey root : {platform::kHkeyClassesRoot, platform::kHkeyCurrentUser,
                                    platform::kHkeyLocalMachine, platform::kHkeyUsers}) {
    platform::HKey key = 0;
    // An empty subkey names the root itself.
    EXPECT_EQ(this->registry().openKey(root, "", platform::kKeyRead, key), platform::kErrorSuccess)
        << std::hex << root;
    // A backend may answer with the root's own handle or with a new one. Only a new one is closed
    // here; the root is closed below in either case.
    if (key != 0 && key != root) {
      EXPECT_EQ(this->registry().closeKey(key), platform::kErrorSuccess);
    }
    EXPECT_EQ(this->registry().closeKey(root), platform::kErrorSuccess) << std::hex << root;
  }
}

REGISTER_TYPED_TEST_SUITE_P(RegistryContract, ValuesReadBackWithTheirTypesAndEveryByte,
                            ATooSmallBufferIsToldTheSizeAndTheTypeAloneNeedsNoSize,
                            KeysAndValueNamesIgnoreCase, AHandleDoesOnlyWhatItsAccessAllows,
                            WhatIsNotThereIsNotFoundAndABadHandleIsInvalid,
                            EveryRootOpensAsItselfAndClosingOneIsHarmless);

}  // namespace contract
