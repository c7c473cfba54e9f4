// Linux virtual memory on mmap, mprotect and madvise; no memory status (see the Qt backend).
#pragma once

#include <cstddef>

#include "platform/memory.h"

namespace linuxqt {

// Reservations are inaccessible anonymous mappings that count against no commit charge;
// committing makes units readable and writable, decommitting drops their pages.
class LinuxVirtualMemory : public platform::VirtualMemory {
 public:
  void* reserve(std::size_t bytes) override;
  bool commit(void* at, std::size_t bytes) override;
  void decommit(void* at, std::size_t bytes) override;
  void release(void* at, std::size_t bytes) override;
};

}  // namespace linuxqt
