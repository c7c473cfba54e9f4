// The advapi32 registry held to the registry contract, in the test's own Wine prefix.
#include "contract/registry_contract.h"

#include <windows.h>

#include "platform/win32/registry.h"

namespace contract {

class Win32RegistryBackend {
 public:
  Win32RegistryBackend() { removeKey(); }
  ~Win32RegistryBackend() { removeKey(); }
  platform::Registry& registry() { return registry_; }

 private:
  static void removeKey() { RegDeleteTreeA(HKEY_CURRENT_USER, kContractKey); }
  win32::Win32Registry registry_;
};

INSTANTIATE_TYPED_TEST_SUITE_P(Win32Contract, RegistryContract, Win32RegistryBackend);

}  // namespace contract
