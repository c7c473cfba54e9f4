// The registry's keys and typed values as the backends that keep their own registry hold them,
// and the names of the roots they live under.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry.h"

namespace platform::common {

struct HiveValue {
  std::string name;  // as first written
  std::uint32_t type = 0;
  std::vector<std::uint8_t> data;
  bool operator==(const HiveValue&) const = default;
};

struct HiveKey {
  std::string path;                         // "HKEY_LOCAL_MACHINE\\Software\\...", as first created
  std::map<std::string, HiveValue> values;  // by lower-case name
  bool operator==(const HiveKey&) const = default;
};

// Keys by lower-case full path; names compare without regard to ASCII case, as Windows does.
struct Hive {
  std::map<std::string, HiveKey> keys;
  bool operator==(const Hive&) const = default;
};

std::string lowerAscii(std::string_view text);

// The predefined keys: numbers that name a root, never a handle that was opened.
bool isRootKey(HKey key);
// The root's name as registry files spell it ("HKEY_LOCAL_MACHINE"), or null for no root.
const char* rootKeyName(HKey key);
// Whether the text (any case) names a root.
bool isRootName(std::string_view name);

// Adds the key and the keys above it that are missing; an existing key keeps its spelling.
HiveKey& addKey(Hive& hive, const std::string& path);

}  // namespace platform::common
