// Linux virtual memory: reserve, commit, decommit and release; nothing else.
#include "platform/linux/virtual_memory.h"

#include <sys/mman.h>

#include <cstdint>

namespace linuxqt {

void* LinuxVirtualMemory::reserve(std::size_t bytes) {
  if (bytes == 0 || bytes % kUnit != 0) return nullptr;
  // mmap aligns on pages only: map a unit more and trim both ends to the unit.
  const std::size_t mapped = bytes + kUnit;
  void* at = mmap(nullptr, mapped, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (at == MAP_FAILED) return nullptr;
  const auto start = reinterpret_cast<std::uintptr_t>(at);
  const auto aligned = (start + kUnit - 1) & ~std::uintptr_t{kUnit - 1};
  if (aligned > start) munmap(at, aligned - start);
  const std::uintptr_t after = aligned + bytes;
  if (start + mapped > after) munmap(reinterpret_cast<void*>(after), start + mapped - after);
  // Huge pages would make a whole 2 MiB resident for one header and outlive a unit's decommit.
  madvise(reinterpret_cast<void*>(aligned), bytes, MADV_NOHUGEPAGE);
  return reinterpret_cast<void*>(aligned);
}

bool LinuxVirtualMemory::commit(void* at, std::size_t bytes) {
  return mprotect(at, bytes, PROT_READ | PROT_WRITE) == 0;
}

void LinuxVirtualMemory::decommit(void* at, std::size_t bytes) {
  madvise(at, bytes, MADV_DONTNEED);
  mprotect(at, bytes, PROT_NONE);
}

void LinuxVirtualMemory::release(void* at, std::size_t bytes) {
  munmap(at, bytes);
}

}  // namespace linuxqt
