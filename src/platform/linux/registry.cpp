// Registry on the hive file, written whole on every change, and the performance data; the 9x
// statistics of HKEY_DYN_DATA do not exist here.
#include "platform/linux/registry.h"

#include <cstring>

#include "platform/linux/performance_data.h"

namespace linuxqt {

namespace {

constexpr std::uint32_t kKeySetValue = 0x0002;
constexpr std::uint32_t kKeyCreateSubKey = 0x0004;

const char* rootName(platform::HKey key) {
  switch (key) {
    case platform::kHkeyLocalMachine:
      return "HKEY_LOCAL_MACHINE";
    case platform::kHkeyCurrentUser:
      return "HKEY_CURRENT_USER";
    default:
      return nullptr;
  }
}

bool isRoot(platform::HKey key) {
  return key >= 0x80000000 && key <= 0x80000006;
}

// Appends the parts of a sub-key path; false for a part that no key can be named.
bool appendParts(std::string& path, const std::string& subKey) {
  std::size_t start = 0;
  while (start <= subKey.size()) {
    const std::size_t end = std::min(subKey.find('\\', start), subKey.size());
    const std::string part = subKey.substr(start, end - start);
    for (const char ch : part) {
      if (static_cast<unsigned char>(ch) < 0x20) return false;
    }
    if (!part.empty()) path += "\\" + part;
    start = end + 1;
  }
  return true;
}

}  // namespace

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

long LinuxRegistry::resolve(platform::HKey parent, const std::string& subKey,
                            std::string& path) const {
  if (const char* root = rootName(parent)) {
    path = root;
  } else if (isRoot(parent)) {
    return platform::kErrorFileNotFound;
  } else {
    auto handle = handles_.find(parent);
    if (handle == handles_.end()) return platform::kErrorInvalidHandle;
    path = hive_->keys.at(handle->second.path).path;
  }
  return appendParts(path, subKey) ? platform::kErrorSuccess : platform::kErrorFileNotFound;
}

long LinuxRegistry::createKey(platform::HKey parent, const std::string& subKey,
                              std::uint32_t access, platform::HKey& result) {
  Hive& current = hive();
  auto handle = handles_.find(parent);
  if (handle != handles_.end() && (handle->second.access & kKeyCreateSubKey) == 0) {
    return platform::kErrorAccessDenied;
  }
  std::string path;
  if (long error = resolve(parent, subKey, path)) return error;
  const std::string lower = lowerAscii(path);
  if (current.keys.count(lower) == 0) {
    Hive changed = current;
    for (std::size_t at = path.find('\\'); at != std::string::npos; at = path.find('\\', at + 1)) {
      changed.keys.try_emplace(lowerAscii(path.substr(0, at)), HiveKey{path.substr(0, at), {}});
    }
    changed.keys.try_emplace(lower, HiveKey{path, {}});
    if (long error = commit(std::move(changed))) return error;
  }
  result = nextHandle_++;
  handles_[result] = {lower, access};
  return platform::kErrorSuccess;
}

long LinuxRegistry::openKey(platform::HKey parent, const std::string& subKey, std::uint32_t access,
                            platform::HKey& result) {
  Hive& current = hive();
  std::string path;
  if (long error = resolve(parent, subKey, path)) return error;
  const std::string lower = lowerAscii(path);
  // A root is there even before anything was written under it.
  if (current.keys.count(lower) == 0 && lower.find('\\') != std::string::npos) {
    return platform::kErrorFileNotFound;
  }
  current.keys.try_emplace(lower, HiveKey{path, {}});
  result = nextHandle_++;
  handles_[result] = {lower, access};
  return platform::kErrorSuccess;
}

long LinuxRegistry::queryValue(platform::HKey key, const std::string& name, std::uint32_t* type,
                               std::uint8_t* data, std::uint32_t* size) {
  if (key == platform::kHkeyPerformanceData) {
    return queryPerformanceData(name, type, data, size);
  }
  Hive& current = hive();
  auto handle = handles_.find(key);
  if (handle == handles_.end()) return platform::kErrorInvalidHandle;
  const HiveKey& shown = current.keys.at(handle->second.path);
  auto it = shown.values.find(lowerAscii(name));
  if (it == shown.values.end()) return platform::kErrorFileNotFound;
  const HiveValue& value = it->second;
  if (type != nullptr) *type = value.type;
  if (size == nullptr)
    return data == nullptr ? platform::kErrorSuccess : platform::kErrorInvalidHandle;
  const auto needed = static_cast<std::uint32_t>(value.data.size());
  if (data != nullptr && *size < needed) {
    *size = needed;
    return platform::kErrorMoreData;
  }
  if (data != nullptr && needed != 0) std::memcpy(data, value.data.data(), needed);
  *size = needed;
  return platform::kErrorSuccess;
}

long LinuxRegistry::setValue(platform::HKey key, const std::string& name, std::uint32_t type,
                             const std::uint8_t* data, std::uint32_t size) {
  Hive& current = hive();
  auto handle = handles_.find(key);
  if (handle == handles_.end()) return platform::kErrorInvalidHandle;
  if ((handle->second.access & kKeySetValue) == 0) return platform::kErrorAccessDenied;
  if (data == nullptr && size != 0) return platform::kErrorInvalidHandle;
  Hive changed = current;
  HiveValue& value = changed.keys.at(handle->second.path).values[lowerAscii(name)];
  if (value.name.empty()) value.name = name;
  value.type = type;
  value.data.assign(data, data + size);
  return commit(std::move(changed));
}

long LinuxRegistry::deleteValue(platform::HKey key, const std::string& name) {
  Hive& current = hive();
  auto handle = handles_.find(key);
  if (handle == handles_.end()) return platform::kErrorInvalidHandle;
  if ((handle->second.access & kKeySetValue) == 0) return platform::kErrorAccessDenied;
  if (current.keys.at(handle->second.path).values.count(lowerAscii(name)) == 0) {
    return platform::kErrorFileNotFound;
  }
  Hive changed = current;
  changed.keys.at(handle->second.path).values.erase(lowerAscii(name));
  return commit(std::move(changed));
}

long LinuxRegistry::closeKey(platform::HKey key) {
  if (isRoot(key)) return platform::kErrorSuccess;
  return handles_.erase(key) != 0 ? platform::kErrorSuccess : platform::kErrorInvalidHandle;
}

long LinuxRegistry::commit(Hive changed) {
  try {
    saveHive(hivePath_, changed);
  } catch (const std::runtime_error&) {
    // Windows answers a hive it cannot write with a refusal; the caller raises its own error.
    return platform::kErrorAccessDenied;
  }
  *hive_ = std::move(changed);
  return platform::kErrorSuccess;
}

}  // namespace linuxqt
