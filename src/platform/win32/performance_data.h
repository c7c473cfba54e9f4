// HKEY_PERFORMANCE_DATA for the Win32 registry: the system's block, or one built from the
// processors' idle times where the system's holds no Processor object.
#pragma once

#include <cstdint>
#include <string>

namespace win32 {

// The registry's queryValue(HKEY_PERFORMANCE_DATA, name, ...), with the answers of
// RegQueryValueExA. Reuses its buffers, so it allocates only while they grow.
long queryPerformanceData(const std::string& name, std::uint32_t* type, std::uint8_t* data,
                          std::uint32_t* size);

}  // namespace win32
