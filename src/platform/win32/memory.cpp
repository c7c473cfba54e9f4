// Memory status with 64-bit counts; the virtual memory calls live in virtual_memory.cpp.
#include "platform/win32/memory.h"

#include <windows.h>

namespace win32 {

platform::MemoryStatus Win32MemoryInfo::memoryStatus() {
  MEMORYSTATUSEX status = {};
  status.dwLength = sizeof status;
  platform::MemoryStatus result;
  // A failed call leaves every figure 0, which the program shows as it is.
  if (!GlobalMemoryStatusEx(&status)) return result;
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
