// Fake memory status: scripted figures and injectable failures; no virtual memory (see
// virtual_memory.h).
#pragma once

#include <cstdint>

#include "platform/fake/failure.h"
#include "platform/memory.h"

namespace fake {

class FakeMemoryInfo : public platform::MemoryInfo {
 public:
  platform::MemoryStatus memoryStatus() override {
    ++reads;
    failure.check();
    return status;
  }
  // A status with these physical figures, and the load and page file worked out from them as
  // the system does.
  static platform::MemoryStatus statusOf(std::uint64_t totalBytes, std::uint64_t availBytes);
  void set(std::uint64_t totalBytes, std::uint64_t availBytes) {
    status = statusOf(totalBytes, availBytes);
  }

  platform::MemoryStatus status = statusOf(std::uint64_t{512} << 20, std::uint64_t{256} << 20);
  int reads = 0;  // failed reads included
  Failure failure;
};

}  // namespace fake
