// The grouped whole-number pattern.
#include "toolkit/number_format.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace toolkit {

std::string formatGrouped(long double value, std::string_view separator) {
  // An exact half goes to the even neighbour, as the MB conversion rounds, so that a total
  // printed here is the same figure as the fields' upper bound.
  const long double rounded = std::nearbyintl(value);
  if (!std::isfinite(rounded) || std::fabs(rounded) >= 0x1p63L) {
    throw std::out_of_range("number out of the pattern's range");
  }
  const auto whole = static_cast<std::int64_t>(rounded);
  const std::uint64_t magnitude =
      whole < 0 ? 0 - static_cast<std::uint64_t>(whole) : static_cast<std::uint64_t>(whole);

  const std::string digits = std::to_string(magnitude);
  std::string text = whole < 0 ? "-" : "";
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) text += separator;
    text += digits[i];
  }
  return text;
}

}  // namespace toolkit
