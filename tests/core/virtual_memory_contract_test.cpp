// The fake virtual memory held to the virtual memory contract.
#include "contract/virtual_memory_contract.h"

#include "platform/fake/virtual_memory.h"

namespace contract {

struct FakeVirtualMemoryBackend {
  platform::VirtualMemory& memory() { return memory_; }
  fake::FakeVirtualMemory memory_;
};

INSTANTIATE_TYPED_TEST_SUITE_P(FakeContract, VirtualMemoryContract, FakeVirtualMemoryBackend);

}  // namespace contract
