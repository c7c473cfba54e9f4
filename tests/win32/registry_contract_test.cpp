// The advapi32 registry held to the registry contract, in the build's Wine prefix, under the test's
// own key.
#include "contract/registry_contract.h"

#include <windows.h>

#include <string>

#include "platform/win32/registry.h"

namespace contract {

class Win32RegistryBackend {
 public:
  explicit Win32RegistryBackend(const std::string& key) : key_(key) { removeKey(); }
  ~Win32RegistryBackend() { removeKey(); }
  platform::Registry& registry() { return registry_; }

 private:
  void removeKey() { RegDeleteTreeA(HKEY_CURRENT_USER, key_.c_str()); }
  std::string key_;
  win32::Win32Registry registry_;
};

INSTANTIATE_TYPED_TEST_SUITE_P(Win32Contract, RegistryContract, Win32RegistryBackend);

}  // namespace contract
