// Fake memory status: physical figures as a test sets them, the rest worked out as the system does.
#include "platform/fake/memory_info.h"

namespace fake {

namespace {

constexpr std::uint64_t kMiB = 1048576;
constexpr std::uint64_t kSwap = 512 * kMiB;

// The load as the system reports it: the share of physical memory in use, in whole percent.
std::uint32_t loadOf(std::uint64_t total, std::uint64_t avail) {
  if (total == 0 || avail >= total) return 0;
  return static_cast<std::uint32_t>((total - avail) * 100 / total);
}

}  // namespace

platform::MemoryStatus FakeMemoryInfo::statusOf(std::uint64_t totalBytes,
                                                std::uint64_t availBytes) {
  platform::MemoryStatus s;
  s.totalPhys = totalBytes;
  s.availPhys = availBytes;
  s.memoryLoad = loadOf(totalBytes, availBytes);
  // The page file counts the physical memory too, as the system's commit figures do.
  s.totalPageFile = totalBytes + kSwap;
  s.availPageFile = availBytes + kSwap;
  s.totalVirtual = 2048 * kMiB;
  s.availVirtual = 2000 * kMiB;
  return s;
}

}  // namespace fake
