// The hive read and never written; the performance data as the program's registry gives it.
#include "platform/linux/read_only_registry.h"

#include "platform/linux/hive_file.h"
#include "platform/linux/performance_data.h"

namespace linuxqt {

long ReadOnlyRegistry::queryValue(platform::HKey key, const std::string& name, std::uint32_t* type,
                                  std::uint8_t* data, std::uint32_t* size) {
  if (key == platform::kHkeyPerformanceData) return queryPerformanceData(name, type, data, size);
  return RegistryModel::queryValue(key, name, type, data, size);
}

platform::common::Hive& ReadOnlyRegistry::hive() {
  if (!hive_) hive_ = readHive(hivePath_);
  return *hive_;
}

long ReadOnlyRegistry::store(const platform::common::Hive&) {
  return platform::kErrorAccessDenied;
}

}  // namespace linuxqt
