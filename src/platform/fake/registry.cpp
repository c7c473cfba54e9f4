// Fake registry: keys live in a map by their full path; handles name an open key.
#include "platform/fake/registry.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace fake {

namespace {

bool isRoot(platform::HKey key) {
  return key >= 0x80000000 && key <= 0x80000006;
}

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) {
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  });
  return text;
}

}  // namespace

std::string FakeRegistry::path(platform::HKey root, const std::string& subKey) {
  char prefix[16];
  std::snprintf(prefix, sizeof prefix, "%08lX", static_cast<unsigned long>(root));
  std::string full = prefix;
  if (!subKey.empty()) full += "\\" + subKey;
  return lower(full);
}

long FakeRegistry::resolve(platform::HKey parent, const std::string& subKey,
                           std::string& full) const {
  if (isRoot(parent)) {
    full = path(parent, subKey);
    return platform::kErrorSuccess;
  }
  auto it = handles_.find(parent);
  if (it == handles_.end()) return platform::kErrorInvalidHandle;
  full = subKey.empty() ? it->second.path : it->second.path + "\\" + lower(subKey);
  return platform::kErrorSuccess;
}

bool FakeRegistry::writable(const std::string& full) const {
  for (const auto& ro : readOnlyKeys) {
    const std::string key = lower(ro);
    if (full == key || full.starts_with(key + "\\")) return false;
  }
  return true;
}

long FakeRegistry::createKey(platform::HKey parent, const std::string& subKey, std::uint32_t access,
                             platform::HKey& result) {
  std::string full;
  if (long error = resolve(parent, subKey, full)) return error;
  if (!writable(full)) return platform::kErrorAccessDenied;
  // Creating a key creates the keys above it too.
  for (std::size_t at = full.find('\\'); at != std::string::npos; at = full.find('\\', at + 1)) {
    keys_[full.substr(0, at)];
  }
  keys_[full];
  result = nextHandle_++;
  handles_[result] = {full, access};
  return platform::kErrorSuccess;
}

long FakeRegistry::openKey(platform::HKey parent, const std::string& subKey, std::uint32_t access,
                           platform::HKey& result) {
  std::string full;
  if (long error = resolve(parent, subKey, full)) return error;
  if (keys_.count(full) == 0) return platform::kErrorFileNotFound;
  if (access != platform::kKeyRead && !writable(full)) return platform::kErrorAccessDenied;
  result = nextHandle_++;
  handles_[result] = {full, access};
  return platform::kErrorSuccess;
}

long FakeRegistry::queryValue(platform::HKey key, const std::string& name, std::uint32_t* type,
                              std::uint8_t* data, std::uint32_t* size) {
  if (key == platform::kHkeyPerformanceData) {
    ++performanceQueries;
    if (size != nullptr) performanceQuerySizes.push_back(*size);
    if (!performanceData || size == nullptr) return platform::kErrorFileNotFound;
    const std::vector<std::uint8_t> block = performanceData(name);
    if (type != nullptr) *type = platform::kRegBinary;
    if (data == nullptr || *size < block.size()) {
      // The real source reports no useful size with this answer.
      *size = 0;
      return platform::kErrorMoreData;
    }
    std::memcpy(data, block.data(), block.size());
    *size = static_cast<std::uint32_t>(block.size());
    return platform::kErrorSuccess;
  }
  auto handle = handles_.find(key);
  if (handle == handles_.end()) return platform::kErrorInvalidHandle;
  reads.push_back(handle->second.path + ":" + name);
  const auto& values = keys_[handle->second.path];
  auto it = values.find(lower(name));
  if (it == values.end()) return platform::kErrorFileNotFound;
  const Value& v = it->second;
  if (type != nullptr) *type = v.type;
  if (size == nullptr) return platform::kErrorSuccess;
  const auto needed = static_cast<std::uint32_t>(v.data.size());
  if (data != nullptr && *size < needed) {
    *size = needed;
    return platform::kErrorMoreData;
  }
  if (data != nullptr) std::memcpy(data, v.data.data(), v.data.size());
  *size = needed;
  return platform::kErrorSuccess;
}

long FakeRegistry::setValue(platform::HKey key, const std::string& name, std::uint32_t type,
                            const std::uint8_t* data, std::uint32_t size) {
  auto handle = handles_.find(key);
  if (handle == handles_.end()) return platform::kErrorInvalidHandle;
  if (!writable(handle->second.path) || handle->second.access == platform::kKeyRead) {
    return platform::kErrorAccessDenied;
  }
  Value& v = keys_[handle->second.path][lower(name)];
  v.type = type;
  v.data.assign(data, data + size);
  return platform::kErrorSuccess;
}

long FakeRegistry::deleteValue(platform::HKey key, const std::string& name) {
  auto handle = handles_.find(key);
  if (handle == handles_.end()) return platform::kErrorInvalidHandle;
  if (!writable(handle->second.path)) return platform::kErrorAccessDenied;
  return keys_[handle->second.path].erase(lower(name)) != 0 ? platform::kErrorSuccess
                                                            : platform::kErrorFileNotFound;
}

long FakeRegistry::closeKey(platform::HKey key) {
  if (isRoot(key)) return platform::kErrorSuccess;
  return handles_.erase(key) != 0 ? platform::kErrorSuccess : platform::kErrorInvalidHandle;
}

bool FakeRegistry::keyExists(platform::HKey root, const std::string& subKey) const {
  return keys_.count(path(root, subKey)) != 0;
}

void FakeRegistry::setDword(platform::HKey root, const std::string& subKey, const std::string& name,
                            std::uint32_t value) {
  std::vector<std::uint8_t> data(4);
  std::memcpy(data.data(), &value, 4);
  setRaw(root, subKey, name, platform::kRegDword, std::move(data));
}

void FakeRegistry::setRaw(platform::HKey root, const std::string& subKey, const std::string& name,
                          std::uint32_t type, std::vector<std::uint8_t> data) {
  keys_[path(root, subKey)][lower(name)] = Value{type, std::move(data)};
}

void FakeRegistry::addWin9xStatistic(std::uint32_t usagePercent) {
  for (const char* key : {"PerfStats\\StartStat", "PerfStats\\StatData", "PerfStats\\StopStat"}) {
    setDword(platform::kHkeyDynData, key, "KERNEL\\CPUUsage", usagePercent);
  }
}

const FakeRegistry::Value* FakeRegistry::value(platform::HKey root, const std::string& subKey,
                                               const std::string& name) const {
  auto key = keys_.find(path(root, subKey));
  if (key == keys_.end()) return nullptr;
  auto it = key->second.find(lower(name));
  return it == key->second.end() ? nullptr : &it->second;
}

}  // namespace fake
