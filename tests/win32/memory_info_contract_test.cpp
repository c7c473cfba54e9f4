// GlobalMemoryStatusEx held to the memory status contract on this machine.
#include "contract/memory_info_contract.h"

#include "platform/win32/memory_info.h"

namespace contract {

class Win32MemoryBackend {
 public:
  platform::MemoryInfo& memory() { return memory_; }

 private:
  win32::Win32MemoryInfo memory_;
};

INSTANTIATE_TYPED_TEST_SUITE_P(Win32Contract, MemoryInfoContract, Win32MemoryBackend);

}  // namespace contract
