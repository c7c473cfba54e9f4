// Linux virtual memory on mmap, mprotect and madvise; no memory status (see the Qt backend).
#pragma once

#include <cstddef>

#include "platform/memory.h"

namespace linuxqt {

// The kernel's accounting of committed memory, vm.overcommit_memory: 0 heuristic, 1 always,
// 2 strict (a writable private page is charged when it is made writable, and refused beyond the
// limit).
enum class OvercommitMode { Heuristic = 0, Always = 1, Strict = 2 };

// The mode from /proc/sys/vm/overcommit_memory; strict when it cannot be read, since the calls
// made for strict accounting serve every mode.
OvercommitMode readOvercommitMode();

// Reservations are anonymous mappings that count against no commit charge. Under strict
// accounting they are inaccessible, committing makes units readable and writable and
// decommitting drops their pages and makes them inaccessible again. Otherwise the kernel commits
// a page when it is first written: reservations are readable and writable from the start,
// committing is the heap's own bookkeeping and decommitting only drops the pages.
class LinuxVirtualMemory : public platform::VirtualMemory {
 public:
  explicit LinuxVirtualMemory(OvercommitMode mode = readOvercommitMode());

  void* reserve(std::size_t bytes) override;
  bool commit(void* at, std::size_t bytes) override;
  void supplyNow(void* at, std::size_t bytes) override;
  void decommit(void* at, std::size_t bytes) override;
  void release(void* at, std::size_t bytes) override;

 private:
  const bool commitsOnWrite_;
};

}  // namespace linuxqt
