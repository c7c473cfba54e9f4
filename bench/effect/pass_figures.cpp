#include "pass_figures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace effect {

namespace {

constexpr double kMiB = 1 << 20;

const char* failedSuffix(bool failed) {
  return failed ? " failed=out-of-memory" : "";
}

}  // namespace

PassFigures summarize(const std::vector<Sample>& samples,
                      std::chrono::steady_clock::time_point start) {
  double freeBefore = 0, cacheBefore = 0, otherBefore = 0;
  int before = 0;
  double otherLowest = 1e30;
  for (const Sample& sample : samples) {
    if (sample.at < start) {
      freeBefore += static_cast<double>(sample.freeBytes);
      cacheBefore += static_cast<double>(sample.cacheBytes);
      otherBefore += static_cast<double>(sample.otherResidentBytes);
      ++before;
    } else {
      otherLowest = std::min(otherLowest, static_cast<double>(sample.otherResidentBytes));
    }
  }
  if (before == 0 || samples.back().at < start) {
    throw std::runtime_error("no samples on both sides of the pass");
  }
  return {freeBefore / before, cacheBefore / before, otherBefore / before, otherLowest,
          samples.back()};
}

std::string wholeMB(double bytes) {
  const double rounded = std::round(bytes / kMiB);
  char text[32];
  std::snprintf(text, sizeof text, "%.0f", rounded == 0 ? 0 : rounded);
  return text;
}

std::string busyLine(std::int32_t amountMB, const PassFigures& figures, double rereadSlowdown,
                     bool failed) {
  char line[256];
  std::snprintf(
      line, sizeof line,
      "effect mb=%d free_before_mb=%s free_after_3s_mb=%s cache_lost_mb=%s "
      "other_rss_lost_mb=%s reread_slowdown=%.2f%s",
      amountMB, wholeMB(figures.freeBeforeBytes).c_str(),
      wholeMB(static_cast<double>(figures.last.freeBytes)).c_str(),
      wholeMB(figures.cacheBeforeBytes - static_cast<double>(figures.last.cacheBytes)).c_str(),
      wholeMB(figures.otherResidentBeforeBytes - figures.otherResidentLowestBytes).c_str(),
      rereadSlowdown, failedSuffix(failed));
  return line;
}

std::string swapLine(std::int32_t swapMB, std::int32_t amountMB, const PassFigures& figures,
                     const IdleTouches& touches, bool failed) {
  char line[320];
  std::snprintf(
      line, sizeof line,
      "effect swap_mb=%d mb=%d free_before_mb=%s free_after_3s_mb=%s cache_lost_mb=%s "
      "other_swapped_mb=%s other_major_faults=%llu retouch_ms=%.1f "
      "retouch_before_ms=%.1f%s",
      swapMB, amountMB, wholeMB(figures.freeBeforeBytes).c_str(),
      wholeMB(static_cast<double>(figures.last.freeBytes)).c_str(),
      wholeMB(figures.cacheBeforeBytes - static_cast<double>(figures.last.cacheBytes)).c_str(),
      wholeMB(static_cast<double>(figures.last.otherSwappedBytes)).c_str(),
      static_cast<unsigned long long>(touches.majorFaultsAfter), touches.secondsAfter * 1000,
      touches.secondsBefore * 1000, failedSuffix(failed));
  return line;
}

}  // namespace effect
