// The two status lines, as the window shows them and --status prints them.
#pragma once

#include <cstdint>
#include <string>

namespace tavorix {

// "Free Physical Memory: F / T Mo": the free figure in whole MB and the total rounded only by
// the grouping of its digits with the user's separator.
std::string memoryLine(std::int32_t freeMB, std::uint64_t totalBytes, const std::string& separator);

// "CPU usage: P%" with the percentage limited to 0..100, since a counter or clock that went back
// gives a figure beyond any load, and rounded halves to even, as the MB conversion rounds; not a
// number shows as "CPU usage: n/a".
std::string cpuLine(double percent);

// The line shown when no figure could be had.
inline constexpr const char* kCpuLineUnknown = "CPU usage: n/a";

}  // namespace tavorix
