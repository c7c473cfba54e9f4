// The sizes in /proc/PID/status, whose lines read "VmSwap:\t    1234 kB".
#pragma once

#include <cstdint>
#include <string>

namespace effect {

// The field's size in bytes; throws std::runtime_error where the field is missing or is not a
// size in kB.
std::uint64_t statusBytes(const std::string& status, const std::string& field);

}  // namespace effect
