// Fake memory: a scripted memory status, and virtual memory on the process heap with a commit
// limit and bookkeeping of what is reserved and committed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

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

class FakeVirtualMemory : public platform::VirtualMemory {
 public:
  ~FakeVirtualMemory() override;

  void* reserve(std::size_t bytes) override;
  bool commit(void* at, std::size_t bytes) override;
  void decommit(void* at, std::size_t bytes) override;
  void release(void* at, std::size_t bytes) override;

  // Bytes that may be committed at once, and reserved at once.
  std::size_t commitLimit = std::size_t{1} << 30;
  std::size_t reserveLimit = std::size_t{4} << 30;

  std::size_t committedBytes() const { return committedUnits_ * kUnit; }
  std::size_t reservedBytes() const;
  std::size_t peakCommittedBytes() const { return peakUnits_ * kUnit; }
  bool isCommitted(const void* at) const;

 private:
  struct Reservation {
    std::size_t bytes = 0;
    std::byte* storage = nullptr;  // as allocated, before alignment
    std::vector<bool> committed;   // one flag a unit
  };
  Reservation* find(const void* at, std::size_t bytes, std::size_t& firstUnit);

  std::map<std::uintptr_t, Reservation> reservations_;
  std::size_t committedUnits_ = 0;
  std::size_t peakUnits_ = 0;
};

}  // namespace fake
