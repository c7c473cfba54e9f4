// The memory status from GlobalMemoryStatusEx; the virtual memory calls live in virtual_memory.h.
#pragma once

#include "platform/memory.h"

namespace win32 {

class Win32MemoryInfo : public platform::MemoryInfo {
 public:
  platform::MemoryStatus memoryStatus() override;
};

}  // namespace win32
