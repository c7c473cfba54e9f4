// Windows virtual memory on VirtualAlloc and VirtualFree; no memory status (see the backend).
#pragma once

#include <cstddef>

#include "platform/memory.h"

namespace win32 {

class Win32VirtualMemory : public platform::VirtualMemory {
 public:
  void* reserve(std::size_t bytes) override;
  bool commit(void* at, std::size_t bytes) override;
  void decommit(void* at, std::size_t bytes) override;
  void release(void* at, std::size_t bytes) override;
};

}  // namespace win32
