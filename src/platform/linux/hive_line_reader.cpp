// The hive line reader's steps.
#include "platform/linux/hive_line_reader.h"

namespace linuxqt {

// Reads one line of hive text through a position that only moves forward. What does not fit ends
// in HiveFormatError with the line's number, except in take, which answers false and stays put, so
// that a caller can try one prefix after another.
int hexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

bool validKeyParts(std::string_view belowRoot) {
  for (;;) {
    // Without another backslash the part is the whole rest. A trailing one leaves an empty last
    // part, so "a\" is refused.
    const auto next = belowRoot.find('\\');
    const std::string_view part = belowRoot.substr(0, next);
    if (part.empty()) return false;
    for (const char ch : part) {
      if (static_cast<unsigned char>(ch) < 0x20) return false;
    }
    if (next == std::string_view::npos) return true;
    belowRoot.remove_prefix(next + 1);
  }
}

char HiveLineReader::next(const char* problem) {
  if (atEnd()) fail(problem);
  return text_[at_++];
}

bool HiveLineReader::take(std::string_view expected) {
  if (text_.substr(at_, expected.size()) != expected) return false;
  at_ += expected.size();
  return true;
}

void HiveLineReader::expect(std::string_view expected) {
  if (!take(expected)) fail("expected " + std::string(expected));
}

std::vector<std::uint8_t> HiveLineReader::hexBytes() {
  std::vector<std::uint8_t> bytes;
  if (atEnd()) return bytes;
  for (;;) {
    // The length comes first, so a lone last digit fails instead of being read past.
    if (at_ + 2 > text_.size() || hexDigit(text_[at_]) < 0 || hexDigit(text_[at_ + 1]) < 0) {
      fail("bad hex byte");
    }
    bytes.push_back(
        static_cast<std::uint8_t>(hexDigit(text_[at_]) * 16 + hexDigit(text_[at_ + 1])));
    at_ += 2;
    if (atEnd()) return bytes;
    // A comma promises another byte: "0a," fails on the next round.
    expect(",");
  }
}

std::uint32_t HiveLineReader::number(unsigned base, std::size_t maxDigits) {
  std::uint64_t value = 0;
  std::size_t digits = 0;
  for (; !atEnd(); ++at_) {
    const int digit = hexDigit(text_[at_]);
    if (digit < 0 || static_cast<unsigned>(digit) >= base) break;
    if (++digits > maxDigits) fail("number too long");
    value = value * base + static_cast<unsigned>(digit);
    // Checked at each digit, so the 64-bit product cannot wrap however many digits maxDigits
    // allows.
    if (value > 0xFFFFFFFFu) fail("number too large");
  }
  if (digits == 0) fail("bad number");
  return static_cast<std::uint32_t>(value);
}

}  // namespace linuxqt
