// The fake registry held to the registry contract.
#include "contract/registry_contract.h"

#include "platform/fake/registry.h"

namespace contract {

// A registry of the test's own: nothing to remove.
struct FakeRegistryBackend {
  explicit FakeRegistryBackend(const std::string&) {}
  platform::Registry& registry() { return registry_; }
  fake::FakeRegistry registry_;
};

INSTANTIATE_TYPED_TEST_SUITE_P(FakeContract, RegistryContract, FakeRegistryBackend);

// The model keeps a value's name as first written: a later write in other letter case replaces
// the data, not the spelling, as the Windows registry does.
TEST(RegistryModel, AValueWrittenAgainInOtherCaseKeepsItsFirstSpelling) {
  fake::FakeRegistry registry;
  platform::HKey key = 0;
  ASSERT_EQ(
      registry.createKey(platform::kHkeyCurrentUser, kContractKey, platform::kKeyAllAccess, key),
      platform::kErrorSuccess);
  const std::uint8_t first[4] = {1, 0, 0, 0};
  const std::uint8_t second[4] = {2, 0, 0, 0};
  ASSERT_EQ(registry.setValue(key, "Optimize", platform::kRegDword, first, 4),
            platform::kErrorSuccess);
  ASSERT_EQ(registry.setValue(key, "OPTIMIZE", platform::kRegDword, second, 4),
            platform::kErrorSuccess);
  const auto* stored = registry.value(platform::kHkeyCurrentUser, kContractKey, "optimize");
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->name, "Optimize");
  EXPECT_EQ(stored->data, (std::vector<std::uint8_t>{2, 0, 0, 0}));
  registry.closeKey(key);
}

}  // namespace contract
