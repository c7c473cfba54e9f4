// The two status lines.
#include "app/status_lines.h"

#include <algorithm>
#include <cmath>

#include "app/megabytes.h"
#include "toolkit/number_format.h"

namespace tavorix {

std::string memoryLine(std::int32_t freeMB, std::uint64_t totalBytes,
                       const std::string& separator) {
  return "Free Physical Memory: " + toolkit::formatGrouped(freeMB, separator) + " / " +
         toolkit::formatGrouped(BytesToMB(totalBytes), separator) + " Mo";
}

std::string cpuLine(double percent) {
  if (std::isnan(percent)) return kCpuLineUnknown;
  const double rounded = std::nearbyint(std::clamp(percent, 0.0, 100.0));
  // Adding 0 turns a rounded -0 into 0.
  return "CPU usage: " + std::to_string(static_cast<long long>(rounded + 0.0)) + "%";
}

}  // namespace tavorix
