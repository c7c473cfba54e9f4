// Memory status with 64-bit counts; nothing else.
#include "platform/win32/memory_info.h"

#include <windows.h>

#include "platform/win32/system_error.h"

namespace win32 {

platform::MemoryStatus Win32MemoryInfo::memoryStatus() {
  MEMORYSTATUSEX status = {};
  status.dwLength = sizeof status;
  if (!GlobalMemoryStatusEx(&status)) {
    throwSystemError("cannot read the memory status", GetLastError());
  }
  platform::MemoryStatus result;
  result.memoryLoad = status.dwMemoryLoad;
  result.totalPhys = status.ullTotalPhys;
  result.availPhys = status.ullAvailPhys;
  result.totalPageFile = status.ullTotalPageFile;
  result.availPageFile = status.ullAvailPageFile;
  result.totalVirtual = status.ullTotalVirtual;
  result.availVirtual = status.ullAvailVirtual;
  return result;
}

}  // namespace win32
