// The hive's text: the registry editor's REGEDIT4 export format, and the earlier format of the
// program's own that a user's first start after an update reads once. Pure text, no files.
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

// "REGEDIT4", a blank line, then each key as a "[path]" line followed by its values and a blank
// line; an empty key that a key below it brings back is left out. REG_DWORD data of 4 bytes is
// written dword:, REG_SZ text that is valid UTF-8 with one final zero and no control byte as a
// quoted text, REG_BINARY as hex:, everything else as hex(N): with the type in hex, so that every
// value reads back byte for byte. Throws std::runtime_error for a value name that no line can hold
// (a control byte in it).
std::string formatHive(const Hive& hive);
// Reads what formatHive writes, and what a user may make of it by hand: CRLF line ends, blank
// lines, lines starting with ';', upper- or lower-case hex, hex data continued on the next line
// after a trailing backslash, a key given twice (its values merge; a value given again wins).
// Throws HiveFormatError for any other text.
Hive parseHive(std::string_view text);

// The earlier format: "Tavorix registry hive 1", then "[key]" lines and "name"=dword:,
// =sz:"..." or =hex(type): lines. Throws HiveFormatError for anything else.
Hive parseLegacyHive(std::string_view text);

}  // namespace linuxqt
