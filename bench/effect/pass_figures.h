// The figures of one pass drawn from its samples, and the line each run prints for it.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "sample.h"

namespace effect {

// Before the pass: averages over the samples taken before it started; after: the last sample.
struct PassFigures {
  double freeBeforeBytes;
  double cacheBeforeBytes;
  double otherResidentBeforeBytes;
  // The other process's lowest resident set from the start of the pass on.
  double otherResidentLowestBytes;
  Sample last;
};

// Throws std::runtime_error unless there are samples on both sides of the start.
PassFigures summarize(const std::vector<Sample>& samples,
                      std::chrono::steady_clock::time_point start);

// Bytes as whole MB, never "-0".
std::string wholeMB(double bytes);

// What the default run prints for a pass, beside the other process in use.
std::string busyLine(std::int32_t amountMB, const PassFigures& figures, double rereadSlowdown,
                     bool failed);

// What the swap run prints for a pass, beside the idle process and its touches of all its memory
// after the pass and before it.
struct IdleTouches {
  std::uint64_t majorFaultsAfter;
  double secondsAfter;
  double secondsBefore;
};
std::string swapLine(std::int32_t swapMB, std::int32_t amountMB, const PassFigures& figures,
                     const IdleTouches& touches, bool failed);

}  // namespace effect
