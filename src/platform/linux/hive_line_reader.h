// One line of a hive file's text, read from left to right; both formats of the file share it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/linux/hive_text.h"

namespace linuxqt {

// The digit's value in hex (either case), or -1.
int hexDigit(char ch);

// The parts of a key path below its root, as the registry holds them: none empty, none with a
// control character.
bool validKeyParts(std::string_view belowRoot);

class HiveLineReader {
 public:
  HiveLineReader(std::string_view text, int line) : text_(text), line_(line) {}

  [[noreturn]] void fail(const std::string& problem) const {
    throw HiveFormatError(line_, problem);
  }
  bool atEnd() const { return at_ == text_.size(); }
  std::string_view rest() const { return text_.substr(at_); }
  // The next character; fails with the problem at the end of the line.
  char next(const char* problem);
  bool take(std::string_view expected);
  void expect(std::string_view expected);
  // "xx,yy,...": two hex digits a byte, to the end of the line; nothing for an empty rest.
  std::vector<std::uint8_t> hexBytes();
  // At least one digit and at most maxDigits, of a value that fits in 32 bits.
  std::uint32_t number(unsigned base, std::size_t maxDigits);

 private:
  std::string_view text_;
  std::size_t at_ = 0;
  int line_;
};

}  // namespace linuxqt
