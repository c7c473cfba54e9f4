// Whole megabytes from the system's byte counts.
#pragma once

#include <cstdint>

// A byte count in whole MB (1 MB = 1,048,576 bytes): exact division, then rounding to the nearest
// integer with exact halves going to the even one; the low 32 bits of the result.
std::int32_t BytesToWholeMB(std::uint64_t bytes);

// The unrounded quotient bytes / 1,048,576, for figures that are rounded only when printed.
long double BytesToMB(std::uint64_t bytes);
