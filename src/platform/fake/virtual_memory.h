// Fake virtual memory: on the process heap, with a commit limit and bookkeeping of what is
// reserved and committed; no memory status (see memory_info.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "platform/memory.h"

namespace fake {

// As strict as the systems: a call on a range that is not whole units of one reservation, and a
// write of the heap outside committed units, throw std::logic_error at once, where the systems
// would refuse the call or fault the process.
class FakeVirtualMemory : public platform::VirtualMemory {
 public:
  ~FakeVirtualMemory() override;

  void* reserve(std::size_t bytes) override;
  bool commit(void* at, std::size_t bytes) override;
  // Nothing to supply; refuses units that are not committed, as a system would not fill them.
  void supplyNow(void* at, std::size_t bytes) override;
  void decommit(void* at, std::size_t bytes) override;
  void release(void* at, std::size_t bytes) override;
  bool checksWrites() const override { return true; }
  void checkWrite(const void* at, std::size_t bytes) override;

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
    std::byte* storage = nullptr;  // as allocated, zero-filled, before alignment
    // One flag a unit each: committed now; committed since it was last zero; written by the
    // heap since it was committed.
    std::vector<std::uint8_t> committed;
    std::vector<std::uint8_t> dirty;
    std::vector<std::uint8_t> heapWritten;
  };
  using Reservations = std::map<std::uintptr_t, Reservation>;
  // The reservation holding the whole units [at, at + bytes); throws for any other range.
  Reservation& unitsOf(const char* call, const void* at, std::size_t bytes, std::size_t& firstUnit);

  Reservations reservations_;
  // The reservation the last checked write fell in: the heap writes to one for long stretches.
  std::uintptr_t lastBase_ = 0;
  Reservation* lastWritten_ = nullptr;
  std::size_t committedUnits_ = 0;
  std::size_t peakUnits_ = 0;
};

}  // namespace fake
