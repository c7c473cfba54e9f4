// The registry's keys and typed values as written in the hive file.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/common/hive.h"

namespace linuxqt {

using platform::common::Hive;
using platform::common::HiveKey;
using platform::common::HiveValue;
using platform::common::lowerAscii;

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
