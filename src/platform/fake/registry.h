// Fake registry: the common registry model in memory, with values set and inspected by the test,
// keys that may be made unwritable, and a scripted performance data source.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/common/registry_model.h"

namespace fake {

class FakeRegistry : public platform::common::RegistryModel {
 public:
  using Value = platform::common::HiveValue;

  long queryValue(platform::HKey key, const std::string& name, std::uint32_t* type,
                  std::uint8_t* data, std::uint32_t* size) override;
  long setValue(platform::HKey key, const std::string& name, std::uint32_t type,
                const std::uint8_t* data, std::uint32_t size) override;
  long deleteValue(platform::HKey key, const std::string& name) override;

  // A key's lower-case full path as the model holds it, e.g. path(kHkeyLocalMachine, "A\\B").
  static std::string path(platform::HKey root, const std::string& subKey);
  bool keyExists(platform::HKey root, const std::string& subKey) const;
  void setDword(platform::HKey root, const std::string& subKey, const std::string& name,
                std::uint32_t value);
  void setRaw(platform::HKey root, const std::string& subKey, const std::string& name,
              std::uint32_t type, std::vector<std::uint8_t> data);
  const Value* value(platform::HKey root, const std::string& subKey, const std::string& name) const;
  // Keys (full paths, any case) below which no handle with more than read access is granted and
  // no value is written, even through a handle opened before: creating or writing is refused.
  std::set<std::string> readOnlyKeys;

  // Answers a query of HKEY_PERFORMANCE_DATA: the block for that value name.
  std::function<std::vector<std::uint8_t>(const std::string& name)> performanceData;
  int performanceQueries = 0;
  // The buffer size offered by each of those queries, in order.
  std::vector<std::uint32_t> performanceQuerySizes;

  // The 9x family's CPU statistic: the keys "PerfStats\\StartStat", "PerfStats\\StatData" and
  // "PerfStats\\StopStat" under HKEY_DYN_DATA, each with its value "KERNEL\\CPUUsage".
  void addWin9xStatistic(std::uint32_t usagePercent);

  // Every value read, as "path:name", in order.
  std::vector<std::string> reads;

 protected:
  platform::common::Hive& hive() override { return hive_; }
  bool grants(const std::string& lowerPath, std::uint32_t access) const override;

 private:
  bool locked(const std::string& lowerPath) const;
  platform::common::Hive hive_;
};

}  // namespace fake
