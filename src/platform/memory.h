// The system's memory status and the virtual memory calls the pass heap is built on. No call here
// throws unless its comment says so.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// Byte counts are 64-bit: a 32-bit record reports nonsense on machines with more than 4 GB.
struct MemoryStatus {
  std::uint32_t memoryLoad = 0;
  std::uint64_t totalPhys = 0;
  std::uint64_t availPhys = 0;
  std::uint64_t totalPageFile = 0;
  std::uint64_t availPageFile = 0;
  // The process's own address space; both 0 where the system gives no such figure (Linux).
  std::uint64_t totalVirtual = 0;
  std::uint64_t availVirtual = 0;
};

class MemoryInfo {
 public:
  virtual ~MemoryInfo() = default;
  // Throws std::runtime_error with the system's reason when the status cannot be read.
  virtual MemoryStatus memoryStatus() = 0;
};

// Address space is reserved, then committed and decommitted in whole units, then released.
class VirtualMemory {
 public:
  static constexpr std::size_t kUnit = 16384;

  virtual ~VirtualMemory() = default;
  // A reservation aligned on kUnit with nothing committed, or null when the system refuses.
  virtual void* reserve(std::size_t bytes) = 0;
  // Makes whole units inside a reservation readable and writable, zero-filled. False when refused.
  virtual bool commit(void* at, std::size_t bytes) = 0;
  // Asks the system for the pages of whole committed units at once, since every one of them is
  // about to be written: one call instead of a fault a page. A hint: what the units hold stays.
  virtual void supplyNow(void* /*at*/, std::size_t /*bytes*/) {}
  // Gives the memory of whole units back to the system at once; the range stays reserved.
  virtual void decommit(void* at, std::size_t bytes) = 0;
  // Gives back a whole reservation, as reserve returned it.
  virtual void release(void* at, std::size_t bytes) = 0;

  // The systems fault a write outside committed units; a backend that cannot answers true here
  // and checks the heap's own writes in checkWrite instead.
  virtual bool checksWrites() const { return false; }
  // Throws std::logic_error when a byte of [at, at + bytes) lies outside every committed unit.
  virtual void checkWrite(const void* /*at*/, std::size_t /*bytes*/) {}
};

}  // namespace platform
