// What the sampler reads every 10 ms: the group's free memory and page cache, and the other
// process's resident and swapped memory and major faults.
#pragma once

#include <chrono>
#include <cstdint>

namespace effect {

struct Sample {
  std::chrono::steady_clock::time_point at;
  std::uint64_t freeBytes;
  std::uint64_t cacheBytes;
  std::uint64_t otherResidentBytes;
  std::uint64_t otherSwappedBytes;
  std::uint64_t otherMajorFaults;
};

}  // namespace effect
