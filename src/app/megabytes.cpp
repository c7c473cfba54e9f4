// The conversion of byte counts to megabytes.
#include "app/megabytes.h"

#include <cmath>

long double BytesToMB(std::uint64_t bytes) {
  // Every 64-bit count is exact in the 64-bit mantissa, and dividing by a power of two is exact.
  return static_cast<long double>(bytes) / 1024.0L / 1024.0L;
}

std::int32_t BytesToWholeMB(std::uint64_t bytes) {
  // The default rounding mode sends exact halves to the even neighbour.
  const auto whole = static_cast<std::int64_t>(std::nearbyintl(BytesToMB(bytes)));
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(whole));
}
