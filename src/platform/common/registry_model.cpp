// The registry model's calls: every refusal answered with the code the system gives.
#include "platform/common/registry_model.h"

#include <cstring>

namespace platform::common {

namespace {

// Appends the parts of a sub-key path; false for a part that no key can be named.
bool appendParts(std::string& path, const std::string& subKey) {
  std::size_t start = 0;
  // The bound is <= so that the text after the last backslash counts as a part too. For "a\b" the
  // parts start at 0 and 2, then start becomes 4 and the loop ends; an empty sub-key gives one
  // empty part and leaves path as it was.
  while (start <= subKey.size()) {
    const std::size_t end = std::min(subKey.find('\\', start), subKey.size());
    const std::string part = subKey.substr(start, end - start);
    for (const char ch : part) {
      // Without the cast, a signed char of 0x80 or above would be negative and be refused as a
      // control character.
      if (static_cast<unsigned char>(ch) < 0x20) return false;
    }
    // Empty parts are skipped, so "\a\\b\" leads to the same key as "a\b".
    if (!part.empty()) path += "\\" + part;
    start = end + 1;
  }
  return true;
}

// A root is there before anything was written under it.
bool keyExists(const Hive& hive, const std::string& path) {
  // A path without a backslash is a root by itself. It counts as existing even with no entry in
  // the map, so callers must still expect a lookup of it to find nothing.
  const std::string lower = lowerAscii(path);
  return hive.keys.contains(lower) || lower.find('\\') == std::string::npos;
}

}  // namespace

// The default refuses nothing; the access bits kept in each handle are still checked by the calls
// that use it.
bool RegistryModel::grants(const std::string&, std::uint32_t) const {
  return true;
}

// The default stores nothing and accepts, so commit goes on to replace the keys in memory.
long RegistryModel::store(const Hive&) {
  return kErrorSuccess;
}

std::string RegistryModel::openedPath(HKey key) const {
  const Handle* handle = find(key);
  return handle != nullptr ? lowerAscii(handle->path) : std::string();
}

// Roots are tried first, as they have no entry in handles_. On an error path may already hold the
// parent and some parts, so callers must not use it then.
long RegistryModel::resolve(HKey parent, const std::string& subKey, std::string& path) const {
  if (const char* root = rootKeyName(parent)) {
    path = root;
  } else if (const Handle* handle = find(parent)) {
    path = handle->path;
  } else {
    return kErrorInvalidHandle;
  }
  return appendParts(path, subKey) ? kErrorSuccess : kErrorFileNotFound;
}

// Opening the same key twice gives two handles, each with its own access and each closed
// separately.
HKey RegistryModel::grantHandle(const std::string& path, std::uint32_t access) {
  const HKey key = nextHandle_++;
  handles_[key] = {path, access};
  return key;
}

long RegistryModel::createKey(HKey parent, const std::string& subKey, std::uint32_t access,
                              HKey& result) {
  Hive& current = hive();
  std::string path;
  if (long error = resolve(parent, subKey, path)) return error;
  if (!keyExists(current, path)) {
    // A new key needs two permissions: the parent's handle must carry the right to create, and the
    // backend must grant it for the new path. A root has no handle here, so for it only the second
    // is asked.
    const Handle* above = find(parent);
    if (above != nullptr && (above->access & kKeyCreateSubKey) == 0) return kErrorAccessDenied;
    if (!grants(lowerAscii(path), access | kKeyCreateSubKey)) return kErrorAccessDenied;
    // The key is added to a copy, so when the storage refuses, the current keys are unchanged and
    // no handle is given out.
    Hive changed = current;
    addKey(changed, path);
    if (long error = commit(std::move(changed))) return error;
  } else if (!grants(lowerAscii(path), access)) {
    return kErrorAccessDenied;
  }
  // The spelling of the key as it was first created.
  const auto existing = current.keys.find(lowerAscii(path));
  // The search comes after the commit, so a key just created is found through current. A root with
  // no entry falls back to the name that resolve gave.
  result = grantHandle(existing != current.keys.end() ? existing->second.path : path, access);
  return kErrorSuccess;
}

long RegistryModel::openKey(HKey parent, const std::string& subKey, std::uint32_t access,
                            HKey& result) {
  Hive& current = hive();
  std::string path;
  if (long error = resolve(parent, subKey, path)) return error;
  // Unlike createKey this adds nothing, and a missing key is reported before its access is
  // considered.
  if (!keyExists(current, path)) return kErrorFileNotFound;
  if (!grants(lowerAscii(path), access)) return kErrorAccessDenied;
  const auto existing = current.keys.find(lowerAscii(path));
  result = grantHandle(existing != current.keys.end() ? existing->second.path : path, access);
  return kErrorSuccess;
}

long RegistryModel::queryValue(HKey key, const std::string& name, std::uint32_t* type,
                               std::uint8_t* data, std::uint32_t* size) {
  Hive& current = hive();
  const Handle* handle = find(key);
  if (handle == nullptr) return kErrorInvalidHandle;
  if ((handle->access & kKeyQueryValue) == 0) return kErrorAccessDenied;
  const auto shown = current.keys.find(lowerAscii(handle->path));
  // The handle of a root under which nothing was written has no entry, and is answered as a
  // missing value.
  if (shown == current.keys.end()) return kErrorFileNotFound;
  const auto it = shown->second.values.find(lowerAscii(name));
  if (it == shown->second.values.end()) return kErrorFileNotFound;
  const HiveValue& value = it->second;
  // The type is given even when the data turns out not to fit.
  if (type != nullptr) *type = value.type;
  // With no size there is no telling how much fits, so data may not be asked for; with both null
  // the call tells whether the value exists.
  if (size == nullptr) return data == nullptr ? kErrorSuccess : kErrorInvalidHandle;
  const auto needed = static_cast<std::uint32_t>(value.data.size());
  // For a value of 12 bytes and a *size of 8, the caller gets 12 and kErrorMoreData with its
  // buffer untouched. With null data it gets 12 and success.
  if (data != nullptr && *size < needed) {
    *size = needed;
    return kErrorMoreData;
  }
  // An empty value may have a null data pointer, which memcpy must not be given even for 0 bytes.
  if (data != nullptr && needed != 0) std::memcpy(data, value.data.data(), needed);
  *size = needed;
  return kErrorSuccess;
}

long RegistryModel::setValue(HKey key, const std::string& name, std::uint32_t type,
                             const std::uint8_t* data, std::uint32_t size) {
  Hive& current = hive();
  const Handle* handle = find(key);
  if (handle == nullptr) return kErrorInvalidHandle;
  if ((handle->access & kKeySetValue) == 0) return kErrorAccessDenied;
  // Null data is accepted with size 0 and stores an empty value.
  if (data == nullptr && size != 0) return kErrorInvalidHandle;
  Hive changed = current;
  // addKey is used instead of a lookup because the handle may be of a root that has no entry yet.
  HiveValue& value = addKey(changed, handle->path).values[lowerAscii(name)];
  // Values are found by the lower-case name but keep their first spelling: "Speed" set again as
  // "SPEED" stays "Speed".
  if (value.name.empty()) value.name = name;
  value.type = type;
  value.data.assign(data, data + size);
  return commit(std::move(changed));
}

long RegistryModel::deleteValue(HKey key, const std::string& name) {
  Hive& current = hive();
  const Handle* handle = find(key);
  if (handle == nullptr) return kErrorInvalidHandle;
  if ((handle->access & kKeySetValue) == 0) return kErrorAccessDenied;
  const auto shown = current.keys.find(lowerAscii(handle->path));
  if (shown == current.keys.end() || !shown->second.values.contains(lowerAscii(name))) {
    return kErrorFileNotFound;
  }
  Hive changed = current;
  // shown points into current, which the copy leaves alone, so its key is still good for finding
  // the entry in changed.
  changed.keys.at(shown->first).values.erase(lowerAscii(name));
  return commit(std::move(changed));
}

long RegistryModel::closeKey(HKey key) {
  // The roots are not ours to close.
  if (isRootKey(key)) return kErrorSuccess;
  // Closing a handle a second time finds nothing to erase and is answered as invalid.
  return handles_.erase(key) != 0 ? kErrorSuccess : kErrorInvalidHandle;
}

// The storage is asked first, and the keys in memory are replaced only once it accepts, so the two
// do not part on a refusal. Iterators into the old keys must not be used after this call.
long RegistryModel::commit(Hive changed) {
  if (long error = store(changed)) return error;
  hive() = std::move(changed);
  return kErrorSuccess;
}

}  // namespace platform::common
