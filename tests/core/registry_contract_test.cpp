// The fake registry held to the registry contract.
#include "contract/registry_contract.h"

#include "platform/fake/registry.h"

namespace contract {

struct FakeRegistryBackend {
  platform::Registry& registry() { return registry_; }
  fake::FakeRegistry registry_;
};

INSTANTIATE_TYPED_TEST_SUITE_P(FakeContract, RegistryContract, FakeRegistryBackend);

}  // namespace contract
