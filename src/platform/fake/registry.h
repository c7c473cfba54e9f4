// Fake registry: an in-memory tree of keys and typed values under each root, keys that may be
// made unwritable, and a scripted performance data source.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/registry.h"

namespace fake {

class FakeRegistry : public platform::Registry {
 public:
  struct Value {
    std::uint32_t type = platform::kRegNone;
    std::vector<std::uint8_t> data;
  };

  long createKey(platform::HKey parent, const std::string& subKey, std::uint32_t access,
                 platform::HKey& result) override;
  long openKey(platform::HKey parent, const std::string& subKey, std::uint32_t access,
               platform::HKey& result) override;
  long queryValue(platform::HKey key, const std::string& name, std::uint32_t* type,
                  std::uint8_t* data, std::uint32_t* size) override;
  long setValue(platform::HKey key, const std::string& name, std::uint32_t type,
                const std::uint8_t* data, std::uint32_t size) override;
  long deleteValue(platform::HKey key, const std::string& name) override;
  long closeKey(platform::HKey key) override;

  // Paths are "ROOT\\sub\\key" with the root's number in hex, e.g. path(kHkeyLocalMachine, "A\\B").
  static std::string path(platform::HKey root, const std::string& subKey);
  bool keyExists(platform::HKey root, const std::string& subKey) const;
  void setDword(platform::HKey root, const std::string& subKey, const std::string& name,
                std::uint32_t value);
  void setRaw(platform::HKey root, const std::string& subKey, const std::string& name,
              std::uint32_t type, std::vector<std::uint8_t> data);
  const Value* value(platform::HKey root, const std::string& subKey, const std::string& name) const;
  // Keys below which creating, or opening with more than read access, is refused.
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
  std::size_t openHandles() const { return handles_.size(); }

 private:
  struct Handle {
    std::string path;
    std::uint32_t access = 0;
  };
  long resolve(platform::HKey parent, const std::string& subKey, std::string& full) const;
  bool writable(const std::string& full) const;

  std::map<std::string, std::map<std::string, Value>> keys_;
  std::map<platform::HKey, Handle> handles_;
  platform::HKey nextHandle_ = 0x1000;
};

}  // namespace fake
