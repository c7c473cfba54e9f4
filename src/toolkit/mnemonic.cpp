// Mnemonics: the marked character of a UTF-8 caption, and keys folded for comparison.
#include "toolkit/mnemonic.h"

#include "platform/utf8.h"

namespace toolkit {

namespace {

// The UTF-8 sequence at `at`, or 0 when it is not a whole, well-formed one.
char32_t decodeAt(const std::string& text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) return lead;
  int extra = 0;
  char32_t value = 0;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    value = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    value = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    value = lead & 0x07;
  } else {
    return 0;
  }
  if (at + static_cast<std::size_t>(extra) >= text.size()) return 0;
  for (int i = 1; i <= extra; ++i) {
    const auto next = static_cast<unsigned char>(text[at + static_cast<std::size_t>(i)]);
    if (!platform::isUtf8Continuation(next)) return 0;
    value = (value << 6) | (next & 0x3F);
  }
  return value;
}

}  // namespace

char32_t foldKey(char32_t key) {
  if (key >= U'a' && key <= U'z') return key - U'a' + U'A';
  // Latin-1's small letters but the division sign (its ß and ÿ have no capital in it).
  if (key >= 0xE0 && key <= 0xFE && key != 0xF7) return key - 0x20;
  return key;
}

char32_t captionMnemonic(const std::string& caption) {
  for (std::size_t at = 0; at + 1 < caption.size(); ++at) {
    if (caption[at] != '&') continue;
    if (caption[at + 1] != '&') return foldKey(decodeAt(caption, at + 1));
    ++at;
  }
  return 0;
}

}  // namespace toolkit
