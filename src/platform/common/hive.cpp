// Root names and the key tree's helpers.
#include "platform/common/hive.h"

namespace platform::common {

namespace {

// Looks roots up in one fixed table, by number or by name, and builds the key tree under
// lower-case paths. Both sides of a name comparison pass through lowerAscii, so lookups ignore
// ASCII case while the stored spelling survives.
struct Root {
  HKey key;
  const char* name;
};

constexpr Root kRoots[] = {
    {kHkeyClassesRoot, "HKEY_CLASSES_ROOT"},
    {kHkeyCurrentUser, "HKEY_CURRENT_USER"},
    {kHkeyLocalMachine, "HKEY_LOCAL_MACHINE"},
    {kHkeyUsers, "HKEY_USERS"},
    {kHkeyPerformanceData, "HKEY_PERFORMANCE_DATA"},
    {kHkeyCurrentConfig, "HKEY_CURRENT_CONFIG"},
    {kHkeyDynData, "HKEY_DYN_DATA"},
};

}  // namespace

std::string lowerAscii(std::string_view text) {
  std::string out(text);
  for (char& ch : out) {
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  }
  return out;
}

bool isRootKey(HKey key) {
  return rootKeyName(key) != nullptr;
}

const char* rootKeyName(HKey key) {
  for (const Root& root : kRoots) {
    if (root.key == key) return root.name;
  }
  return nullptr;
}

bool isRootName(std::string_view name) {
  const std::string lower = lowerAscii(name);
  for (const Root& root : kRoots) {
    if (lower == lowerAscii(root.name)) return true;
  }
  return false;
}

// Each backslash ends a parent path, so "A\\B\\C" tries "A", then "A\\B", then itself. try_emplace
// leaves a present key and its values untouched, and the map keeps the returned reference valid
// through later insertions.
HiveKey& addKey(Hive& hive, const std::string& path) {
  for (std::size_t at = path.find('\\'); at != std::string::npos; at = path.find('\\', at + 1)) {
    const std::string above = path.substr(0, at);
    hive.keys.try_emplace(lowerAscii(above), HiveKey{above, {}});
  }
  return hive.keys.try_emplace(lowerAscii(path), HiveKey{path, {}}).first->second;
}

}  // namespace platform::common
