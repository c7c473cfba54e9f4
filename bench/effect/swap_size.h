// The size given to --swap: whole MB, small enough that the swap area does not weigh on a shared
// machine's disk.
#pragma once

#include <cstdint>
#include <string>

namespace effect {

constexpr std::int32_t kLargestSwapMB = 1024;

// Throws std::runtime_error with the usage's text unless the text is a whole number of MB from 1
// to kLargestSwapMB.
std::int32_t parseSwapMB(const std::string& text);

}  // namespace effect
