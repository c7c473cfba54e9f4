// Calendar time to and from the 100-ns count since 1 January 1601 UTC, for the backends that have
// no system call for it.
#pragma once

#include <cstdint>

#include "platform/system.h"

namespace platform::common {

// False for a field out of its range.
bool systemTimeToFileTime(const SystemTime& time, std::int64_t& fileTime);
SystemTime fileTimeToSystemTime(std::int64_t fileTime);

}  // namespace platform::common
