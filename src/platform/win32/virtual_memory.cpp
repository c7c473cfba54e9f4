// Windows virtual memory: reserve, commit, decommit and release; nothing else.
#include "platform/win32/virtual_memory.h"

#include <windows.h>

namespace win32 {

// Reservations start on the 64 KiB allocation granularity, so they are aligned on the unit.
void* Win32VirtualMemory::reserve(std::size_t bytes) {
  if (bytes == 0 || bytes % kUnit != 0) return nullptr;
  return VirtualAlloc(nullptr, bytes, MEM_RESERVE, PAGE_NOACCESS);
}

bool Win32VirtualMemory::commit(void* at, std::size_t bytes) {
  return VirtualAlloc(at, bytes, MEM_COMMIT, PAGE_READWRITE) != nullptr;
}

void Win32VirtualMemory::decommit(void* at, std::size_t bytes) {
  VirtualFree(at, bytes, MEM_DECOMMIT);
}

// MEM_RELEASE takes the whole reservation by its base, with a size of 0.
void Win32VirtualMemory::release(void* at, std::size_t) {
  VirtualFree(at, 0, MEM_RELEASE);
}

}  // namespace win32
