// Linux virtual memory: reserve, commit, decommit and release; nothing else.
#include "platform/linux/virtual_memory.h"

#include <sys/mman.h>

#include <cstdint>
#include <fstream>

namespace linuxqt {

OvercommitMode readOvercommitMode() {
  std::ifstream file("/proc/sys/vm/overcommit_memory");
  int mode = -1;
  file >> mode;
  if (mode == 0) return OvercommitMode::Heuristic;
  if (mode == 1) return OvercommitMode::Always;
  return OvercommitMode::Strict;
}

LinuxVirtualMemory::LinuxVirtualMemory(OvercommitMode mode)
    : commitsOnWrite_(mode != OvercommitMode::Strict) {}

void* LinuxVirtualMemory::reserve(std::size_t bytes) {
  if (bytes == 0 || bytes % kUnit != 0) return nullptr;
  // mmap aligns on pages only: map a unit more and trim both ends to the unit.
  const std::size_t mapped = bytes + kUnit;
  const int access = commitsOnWrite_ ? PROT_READ | PROT_WRITE : PROT_NONE;
  void* at = mmap(nullptr, mapped, access, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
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
  // The first write commits the page; only strict accounting can refuse, and only here.
  if (commitsOnWrite_) return true;
  return mprotect(at, bytes, PROT_READ | PROT_WRITE) == 0;
}

void LinuxVirtualMemory::supplyNow(void* at, std::size_t bytes) {
  // The kernel fills the pages in one call, as the writes' faults would one by one; an older
  // kernel refuses the advice and the writes fault as before.
  madvise(at, bytes, MADV_POPULATE_WRITE);
}

void LinuxVirtualMemory::decommit(void* at, std::size_t bytes) {
  madvise(at, bytes, MADV_DONTNEED);
  if (!commitsOnWrite_) mprotect(at, bytes, PROT_NONE);
}

void LinuxVirtualMemory::release(void* at, std::size_t bytes) {
  munmap(at, bytes);
}

}  // namespace linuxqt
