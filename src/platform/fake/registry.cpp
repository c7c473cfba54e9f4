// Fake registry: the model's keys in memory, locks by path, performance data from the test.
#include "platform/fake/registry.h"

#include <cstring>

namespace fake {

using platform::common::lowerAscii;

// Keeps a registry in memory on top of the common model and refuses writes under keys the test has
// locked. Lookups and lock checks go by lower-case full paths, so case makes no difference. A
// write through a handle is checked against the locks first and then left to the model, while the
// test's own setters go straight to the hive and pass the locks by. Queries of the performance
// data key are answered by the test's function and reach neither the model nor the list of reads.
std::string FakeRegistry::path(platform::HKey root, const std::string& subKey) {
  const char* name = platform::common::rootKeyName(root);
  std::string full = name != nullptr ? name : "";
  if (!subKey.empty()) full += "\\" + subKey;
  return lowerAscii(full);
}

bool FakeRegistry::locked(const std::string& lowerPath) const {
  // The backslash added to the key keeps siblings apart: with "a\b" locked, "a\b" and "a\b\c"
  // match, but "a\bc" does not.
  for (const auto& readOnly : readOnlyKeys) {
    const std::string key = lowerAscii(readOnly);
    if (lowerPath == key || lowerPath.starts_with(key + "\\")) return true;
  }
  return false;
}

bool FakeRegistry::grants(const std::string& lowerPath, std::uint32_t access) const {
  // Any bit outside kKeyRead makes this a request for more than reading, which a locked path
  // refuses.
  return (access & ~platform::kKeyRead) == 0 || !locked(lowerPath);
}

long FakeRegistry::setValue(platform::HKey key, const std::string& name, std::uint32_t type,
                            const std::uint8_t* data, std::uint32_t size) {
  // Looked up again at every call, so a key locked after the handle was opened refuses the write
  // too.
  if (locked(openedPath(key))) return platform::kErrorAccessDenied;
  return RegistryModel::setValue(key, name, type, data, size);
}

long FakeRegistry::deleteValue(platform::HKey key, const std::string& name) {
  if (locked(openedPath(key))) return platform::kErrorAccessDenied;
  return RegistryModel::deleteValue(key, name);
}

long FakeRegistry::queryValue(platform::HKey key, const std::string& name, std::uint32_t* type,
                              std::uint8_t* data, std::uint32_t* size) {
  if (key == platform::kHkeyPerformanceData) {
    ++performanceQueries;
    // Noted before anything can fail, so refused queries and ones with too small a buffer are
    // listed too.
    if (size != nullptr) performanceQuerySizes.push_back(*size);
    if (!performanceData || size == nullptr) return platform::kErrorFileNotFound;
    const std::vector<std::uint8_t> block = performanceData(name);
    if (type != nullptr) *type = platform::kRegBinary;
    // A null buffer is treated as one too small. With a block of 100 bytes, an offer of 64 fails
    // and 100 is enough; the caller must choose its next size itself.
    if (data == nullptr || *size < block.size()) {
      // The real source reports no useful size with this answer.
      *size = 0;
      return platform::kErrorMoreData;
    }
    std::memcpy(data, block.data(), block.size());
    *size = static_cast<std::uint32_t>(block.size());
    return platform::kErrorSuccess;
  }
  const std::string opened = openedPath(key);
  // Recorded before the model looks for the value, so a read of a missing value is listed as well.
  if (!opened.empty()) reads.push_back(opened + ":" + name);
  return RegistryModel::queryValue(key, name, type, data, size);
}

bool FakeRegistry::keyExists(platform::HKey root, const std::string& subKey) const {
  return hive_.keys.contains(path(root, subKey));
}

void FakeRegistry::setDword(platform::HKey root, const std::string& subKey, const std::string& name,
                            std::uint32_t value) {
  std::vector<std::uint8_t> data(4);
  std::memcpy(data.data(), &value, 4);
  setRaw(root, subKey, name, platform::kRegDword, std::move(data));
}

void FakeRegistry::setRaw(platform::HKey root, const std::string& subKey, const std::string& name,
                          std::uint32_t type, std::vector<std::uint8_t> data) {
  std::string full = platform::common::rootKeyName(root);
  if (!subKey.empty()) full += "\\" + subKey;
  // The lower-case name is only the index; the value itself keeps the spelling given. A value
  // already there under that name in any case is replaced.
  platform::common::addKey(hive_, full).values[lowerAscii(name)] =
      Value{name, type, std::move(data)};
}

void FakeRegistry::addWin9xStatistic(std::uint32_t usagePercent) {
  for (const char* key : {"PerfStats\\StartStat", "PerfStats\\StatData", "PerfStats\\StopStat"}) {
    // The backslash belongs to the value's name here and does not lead to a sub key.
    setDword(platform::kHkeyDynData, key, "KERNEL\\CPUUsage", usagePercent);
  }
}

const FakeRegistry::Value* FakeRegistry::value(platform::HKey root, const std::string& subKey,
                                               const std::string& name) const {
  // Null means that either the key or the value is missing. Otherwise the result points into the
  // hive itself, not to a copy.
  auto key = hive_.keys.find(path(root, subKey));
  if (key == hive_.keys.end()) return nullptr;
  auto it = key->second.values.find(lowerAscii(name));
  return it == key->second.values.end() ? nullptr : &it->second;
}

}  // namespace fake
