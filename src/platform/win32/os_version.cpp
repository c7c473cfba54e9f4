// The platform id from GetVersionExA; the version numbers are not used.
#include "platform/win32/os_version.h"

#include <windows.h>

namespace win32 {

bool queryPlatformId(std::uint32_t& platformId) {
  OSVERSIONINFOA info{};
  info.dwOSVersionInfoSize = 148;
  if (GetVersionExA(&info) == 0) return false;
  platformId = info.dwPlatformId;
  return true;
}

}  // namespace win32
