// mmap, mprotect and madvise held to the virtual memory contract: as the program makes it, from
// the machine's overcommit mode, and on each code path, the kernel committing on first write and
// strict accounting.
#include "contract/virtual_memory_contract.h"

#include "platform/linux/virtual_memory.h"

namespace contract {

struct LinuxVirtualMemoryBackend {
  platform::VirtualMemory& memory() { return memory_; }
  linuxqt::LinuxVirtualMemory memory_;
};

template <linuxqt::OvercommitMode kMode>
struct LinuxVirtualMemoryInMode {
  platform::VirtualMemory& memory() { return memory_; }
  linuxqt::LinuxVirtualMemory memory_{kMode};
};

INSTANTIATE_TYPED_TEST_SUITE_P(LinuxContract, VirtualMemoryContract, LinuxVirtualMemoryBackend);
INSTANTIATE_TYPED_TEST_SUITE_P(LinuxContractOnWrite, VirtualMemoryContract,
                               LinuxVirtualMemoryInMode<linuxqt::OvercommitMode::Heuristic>);
INSTANTIATE_TYPED_TEST_SUITE_P(LinuxContractStrict, VirtualMemoryContract,
                               LinuxVirtualMemoryInMode<linuxqt::OvercommitMode::Strict>);

}  // namespace contract
