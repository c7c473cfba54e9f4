// /proc/meminfo held to the memory status contract on this machine.
#include "contract/memory_info_contract.h"

#include "platform/linux/memory_info.h"

namespace contract {

class LinuxMemoryBackend {
 public:
  platform::MemoryInfo& memory() { return memory_; }

 private:
  linuxqt::LinuxMemoryInfo memory_;
};

INSTANTIATE_TYPED_TEST_SUITE_P(LinuxContract, MemoryInfoContract, LinuxMemoryBackend);

}  // namespace contract
