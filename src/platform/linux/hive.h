// The registry's keys and typed values, as held in memory and as written in the hive file.
#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace linuxqt {

struct HiveValue {
  std::string name;  // as first written
  std::uint32_t type = 0;
  std::vector<std::uint8_t> data;
};

struct HiveKey {
  std::string path;                         // "HKEY_LOCAL_MACHINE\\Software\\...", as first created
  std::map<std::string, HiveValue> values;  // by lower-case name
};

// Keys by lower-case full path; names compare without regard to ASCII case, as Windows does.
struct Hive {
  std::map<std::string, HiveKey> keys;
};

std::string lowerAscii(std::string_view text);

class HiveFormatError : public std::runtime_error {
 public:
  HiveFormatError(int line, const std::string& problem)
      : std::runtime_error("line " + std::to_string(line) + ": " + problem), line_(line) {}
  int line() const { return line_; }

 private:
  int line_;
};

// A damaged hive file was moved aside; the settings start anew.
class HiveMovedAside : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The text of the hive file. Round trips every name and every byte of every value.
std::string formatHive(const Hive& hive);
// Throws HiveFormatError for a text that formatHive could not have written.
Hive parseHive(std::string_view text);

// The hive's file: $XDG_CONFIG_HOME/tavorix/registry.hive, or ~/.config/tavorix/registry.hive.
std::string defaultHivePath();
// A missing file is an empty hive. A malformed one is moved aside (never overwritten) and
// HiveMovedAside tells where it went; other read errors throw std::runtime_error.
Hive loadHive(const std::string& path);
// Writes a temporary file beside the hive and renames it over, so that a reader sees either
// the old hive or the new one. Throws std::runtime_error when it cannot.
void saveHive(const std::string& path, const Hive& hive);

}  // namespace linuxqt
