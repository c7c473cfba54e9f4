// Arbitrary bytes as a hive file, in the REGEDIT4 text and in the earlier one: no input crashes
// or hangs a parser, a refusal is a format error, and whatever is accepted formats and parses
// back to the same hive.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/linux/hive_text.h"

namespace {

// The property's failure: libFuzzer keeps the input that led here.
void check(bool holds) {
  if (!holds) std::abort();
}

void roundTrip(const linuxqt::Hive& hive) {
  const std::string text = linuxqt::formatHive(hive);
  const linuxqt::Hive again = linuxqt::parseHive(text);
  check(again == hive);
  check(linuxqt::formatHive(again) == text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    roundTrip(linuxqt::parseHive(text));
  } catch (const linuxqt::HiveFormatError&) {
  }
  // What the earlier file holds is written out as REGEDIT4 once; a value name that no line can
  // hold is refused by the writer, so the earlier file stays.
  linuxqt::Hive earlier;
  try {
    earlier = linuxqt::parseLegacyHive(text);
  } catch (const linuxqt::HiveFormatError&) {
    return 0;
  }
  std::string written;
  try {
    written = linuxqt::formatHive(earlier);
  } catch (const std::runtime_error&) {
    return 0;
  }
  check(linuxqt::parseHive(written) == earlier);
  return 0;
}
