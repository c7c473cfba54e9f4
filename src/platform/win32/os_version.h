// The Windows version query for the Win32 backend's System.
#pragma once

#include <cstdint>

namespace win32 {

// GetVersionExA with an OSVERSIONINFOA of 148 bytes; false when the call fails.
bool queryPlatformId(std::uint32_t& platformId);

}  // namespace win32
