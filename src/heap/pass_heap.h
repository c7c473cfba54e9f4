// The heap that serves the optimisation pass: blocks carved back to back from reservations of
// virtual memory, committed as they are carved and given back 16 KiB at a time as they are freed.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/memory.h"

// Every block is preceded by a 4-byte header with its footprint (header included, a multiple of
// 4, at least 12 bytes) and its state. A free run keeps its size at both ends, so that a released
// block finds its free neighbours at once; the whole units inside a free run are decommitted.
// Above the last carved byte of a reservation everything is free and every whole unit is
// decommitted. A reservation that becomes wholly free is released, except the one being carved,
// which a later pass uses again. Not thread-safe: the pass runs on one thread.
class PassHeap {
 public:
  using Header = std::uint32_t;
  static constexpr Header kInUse = 1;
  static constexpr Header kPrevFree = 2;
  static constexpr Header kSizeMask = ~Header{3};
  static constexpr std::size_t kHeaderBytes = 4;
  static constexpr std::size_t kMinFootprint = 12;
  // The largest size a signed 32-bit block size reaches (A x 16 for A below 134,217,728 MB).
  static constexpr std::uint64_t kLargestBlock = 0x7FFFFFF0;
  static constexpr std::size_t kReservationBytes = std::size_t{64} << 20;

  explicit PassHeap(platform::VirtualMemory& memory);
  ~PassHeap();
  PassHeap(const PassHeap&) = delete;
  PassHeap& operator=(const PassHeap&) = delete;

  // Null for 0 bytes. Throws toolkit::OutOfMemoryError when the system refuses to reserve or
  // commit, or when the size is beyond kLargestBlock.
  void* allocate(std::uint64_t bytes);
  // Null does nothing; anything else must come from allocate and not be released yet.
  void release(void* block);

  static std::size_t footprintOf(std::uint64_t bytes);

  std::size_t committedBytes() const { return committedUnits_ * platform::VirtualMemory::kUnit; }
  std::size_t reservations() const { return regions_.size(); }
  std::size_t reservedBytes() const;
  struct Reservation {
    const std::byte* base;
    std::size_t bytes;
  };
  std::vector<Reservation> reservationList() const;
  std::size_t blocksInUse() const { return blocksInUse_; }
  // Totals since construction: the blocks served, and the bytes asked for them.
  std::uint64_t blocksServed() const { return blocksServed_; }
  std::uint64_t bytesServed() const { return bytesServed_; }

 private:
  struct Region {
    std::byte* base = nullptr;
    std::size_t bytes = 0;
    std::size_t top = 0;  // offset of the first byte never carved or given back to the top
    std::size_t blocksInUse = 0;
    std::size_t committedUnits = 0;
  };
  static constexpr int kSizeClasses = 32;

  std::byte* takeListedRun(std::size_t footprint);
  std::byte* splitRun(Region& region, std::byte* run, std::size_t footprint);
  std::byte* carve(std::size_t footprint);
  Region& newRegion(std::size_t footprint);
  void releaseRegion(Region& region);
  Region& regionOf(const std::byte* at);

  void commitUnits(Region& region, std::size_t from, std::size_t to);
  void decommitUnits(Region& region, std::size_t from, std::size_t to);

  void link(std::byte* run, std::size_t size);
  void unlink(std::byte* run, std::size_t size);

  // Every write of the heap's own bookkeeping goes through here.
  void write(std::byte* at, const void* from, std::size_t bytes);
  void storeWord(std::byte* at, Header word);
  void storeLink(std::byte* run, int which, std::byte* link);
  void writeRun(std::byte* run, std::size_t size);

  platform::VirtualMemory& memory_;
  const bool checkWrites_;
  std::vector<std::unique_ptr<Region>> regions_;  // sorted by base
  Region* current_ = nullptr;                     // the one being carved
  std::array<std::byte*, kSizeClasses> lists_{};  // free runs by floor(log2(size))
  std::uint32_t listedClasses_ = 0;               // one bit a non-empty list
  std::size_t committedUnits_ = 0;
  std::size_t blocksInUse_ = 0;
  std::uint64_t blocksServed_ = 0;
  std::uint64_t bytesServed_ = 0;
};
