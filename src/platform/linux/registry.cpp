// Registry on the hive file, written whole on every change, and the performance data; the 9x
// statistics of HKEY_DYN_DATA do not exist here.
#include "platform/linux/registry.h"

#include "platform/linux/performance_data.h"

namespace linuxqt {

Hive& LinuxRegistry::hive() {
  if (!hive_) {
    try {
      hive_ = loadHive(hivePath_);
    } catch (const HiveMovedAside&) {
      hive_ = Hive{};  // the next call starts anew beside the kept file
      throw;
    }
    // Any other error leaves the hive unread, so that no write replaces a file not read.
  }
  return *hive_;
}

long LinuxRegistry::queryValue(platform::HKey key, const std::string& name, std::uint32_t* type,
                               std::uint8_t* data, std::uint32_t* size) {
  if (key == platform::kHkeyPerformanceData) return queryPerformanceData(name, type, data, size);
  return RegistryModel::queryValue(key, name, type, data, size);
}

long LinuxRegistry::store(const Hive& changed) {
  try {
    saveHive(hivePath_, changed);
  } catch (const std::runtime_error&) {
    return platform::kErrorAccessDenied;
  }
  return platform::kErrorSuccess;
}

}  // namespace linuxqt
