// VirtualAlloc and VirtualFree under Wine held to the virtual memory contract.
#include "contract/virtual_memory_contract.h"

#include "platform/win32/virtual_memory.h"

namespace contract {

struct Win32VirtualMemoryBackend {
  platform::VirtualMemory& memory() { return memory_; }
  win32::Win32VirtualMemory memory_;
};

INSTANTIATE_TYPED_TEST_SUITE_P(Win32Contract, VirtualMemoryContract, Win32VirtualMemoryBackend);

}  // namespace contract
