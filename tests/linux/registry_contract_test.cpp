// The hive-file registry held to the registry contract, on a hive of its own.
#include "contract/registry_contract.h"

#include <stdlib.h>

#include <filesystem>
#include <memory>

#include "linux/registry_fixture.h"
#include "platform/linux/registry.h"

namespace contract {

class LinuxRegistryBackend {
 public:
  // A hive of the test's own: its keys need no removing.
  explicit LinuxRegistryBackend(const std::string&) {
    char pattern[] = "/tmp/tavorix-contract-XXXXXX";
    folder_ = ::mkdtemp(pattern);
    registry_ = std::make_unique<linuxqt::LinuxRegistry>(folder_ + "/registry.reg",
                                                         folder_ + "/autostart/tavorix.desktop",
                                                         testing::registry::kAutoLaunch);
  }
  ~LinuxRegistryBackend() { std::filesystem::remove_all(folder_); }
  platform::Registry& registry() { return *registry_; }

 private:
  std::string folder_;
  std::unique_ptr<linuxqt::LinuxRegistry> registry_;
};

INSTANTIATE_TYPED_TEST_SUITE_P(LinuxContract, RegistryContract, LinuxRegistryBackend);

}  // namespace contract
