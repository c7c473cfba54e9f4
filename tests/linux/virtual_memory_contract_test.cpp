// mmap, mprotect and madvise held to the virtual memory contract.
#include "contract/virtual_memory_contract.h"

#include "platform/linux/virtual_memory.h"

namespace contract {

struct LinuxVirtualMemoryBackend {
  platform::VirtualMemory& memory() { return memory_; }
  linuxqt::LinuxVirtualMemory memory_;
};

INSTANTIATE_TYPED_TEST_SUITE_P(LinuxContract, VirtualMemoryContract, LinuxVirtualMemoryBackend);

}  // namespace contract
