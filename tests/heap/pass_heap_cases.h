// The pass heap's behaviours that must hold on every virtual memory it is built on: a typed
// suite over a traits type whose make() gives the backend, instantiated for the fake in
// tests/core and for the real Linux virtual memory in tests/linux.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "app/memory_pass.h"
#include "heap/pass_heap.h"
#include "platform/memory.h"
#include "toolkit/errors.h"

// The backend under test, with a count of each call the heap makes; commits can be refused.
class CountedMemory : public platform::VirtualMemory {
 public:
  explicit CountedMemory(std::unique_ptr<platform::VirtualMemory> inner)
      : inner_(std::move(inner)) {}

  void* reserve(std::size_t bytes) override {
    ++reserves;
    return inner_->reserve(bytes);
  }
  bool commit(void* at, std::size_t bytes) override {
    ++commits;
    if (refuseCommitsFrom != 0 && commits >= refuseCommitsFrom) return false;
    return inner_->commit(at, bytes);
  }
  void decommit(void* at, std::size_t bytes) override {
    ++decommits;
    inner_->decommit(at, bytes);
  }
  void release(void* at, std::size_t bytes) override {
    ++releases;
    inner_->release(at, bytes);
  }
  bool checksWrites() const override { return inner_->checksWrites(); }
  void checkWrite(const void* at, std::size_t bytes) override { inner_->checkWrite(at, bytes); }

  int reserves = 0;
  int commits = 0;
  int decommits = 0;
  int releases = 0;
  // The system refuses this commit call and every later one; 0 refuses none.
  int refuseCommitsFrom = 0;

 private:
  std::unique_ptr<platform::VirtualMemory> inner_;
};

inline constexpr std::size_t kHeapUnit = platform::VirtualMemory::kUnit;

template <typename Traits>
class PassHeapCases : public ::testing::Test {
 protected:
  static PassHeap::Header headerOf(const void* block) {
    PassHeap::Header header;
    std::memcpy(&header, static_cast<const std::byte*>(block) - PassHeap::kHeaderBytes,
                sizeof header);
    return header;
  }
  static std::uintptr_t addressOf(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

  CountedMemory memory{Traits::make()};
  PassHeap heap{memory};
};

TYPED_TEST_SUITE_P(PassHeapCases);

TYPED_TEST_P(PassHeapCases, AnIdleCurrentReservationIsReleasedWhenANewOneIsMade) {
  this->heap.release(this->heap.allocate(160));
  ASSERT_EQ(this->heap.reservations(), 1u);
  // Too large for what is left of the current reservation, which holds no block in use.
  void* large = this->heap.allocate(PassHeap::kReservationBytes);
  EXPECT_EQ(this->memory.reserves, 2);
  EXPECT_EQ(this->memory.releases, 1) << "the idle reservation is given back at once";
  EXPECT_EQ(this->heap.reservations(), 1u);
  EXPECT_EQ(this->heap.reservedBytes(), PassHeap::kReservationBytes + kHeapUnit);
  this->heap.release(large);
}

TYPED_TEST_P(PassHeapCases, AFreeRunIsNotTakenForALargerRequestOfItsSizeClass) {
  // A 600-byte hole between two blocks in use; 1,004 bytes fall in the same class of 512 up.
  void* before = this->heap.allocate(100);
  void* hole = this->heap.allocate(596);
  void* after = this->heap.allocate(100);
  this->heap.release(hole);
  void* larger = this->heap.allocate(1000);
  EXPECT_EQ(this->addressOf(larger), this->addressOf(after) + 104) << "carved after the blocks";
  EXPECT_EQ(this->headerOf(before) & PassHeap::kSizeMask, 104u);
  // The hole is still whole: a request of its size fills it exactly.
  void* refill = this->heap.allocate(596);
  EXPECT_EQ(refill, hole);
  EXPECT_EQ(this->headerOf(refill) & PassHeap::kSizeMask, 600u);
  for (void* block : {before, refill, after, larger}) this->heap.release(block);
  EXPECT_EQ(this->heap.committedBytes(), 0u);
}

TYPED_TEST_P(PassHeapCases, ASplitCommitsTheUnitWhereTheHeadOfTheRestFalls) {
  // The rest's head (its header and two links) starting on a unit boundary, or just before one.
  for (std::size_t beforeBoundary : {0, 4, 8, 12}) {
    CountedMemory memory{TypeParam::make()};
    PassHeap heap{memory};
    void* pinBefore = heap.allocate(100);
    std::vector<void*> blocks;
    for (int i = 0; i < 20; ++i) blocks.push_back(heap.allocate(4000));
    void* pinAfter = heap.allocate(100);
    for (void* block : blocks) heap.release(block);
    // The run from 104 on has every unit but its first and last given back.
    const std::size_t footprint = 2 * kHeapUnit - beforeBoundary - 104;
    void* block = heap.allocate(footprint - PassHeap::kHeaderBytes);
    ASSERT_EQ(block, blocks.front()) << beforeBoundary;
    std::memset(block, 0x5A, footprint - PassHeap::kHeaderBytes);
    // What is left of the run is listed whole and serves the next request.
    void* rest = heap.allocate(kHeapUnit);
    EXPECT_EQ(this->addressOf(rest), this->addressOf(block) + footprint) << beforeBoundary;
    std::memset(rest, 0x6B, kHeapUnit);
    for (void* held : {block, rest, pinBefore, pinAfter}) heap.release(held);
    EXPECT_EQ(heap.committedBytes(), 0u) << beforeBoundary;
  }
}

TYPED_TEST_P(PassHeapCases, TheLargestBlockIsServedAndOneByteMoreIsRefusedBeforeAnyReservation) {
  EXPECT_THROW(this->heap.allocate(PassHeap::kLargestBlock + 1), toolkit::OutOfMemoryError);
  EXPECT_EQ(this->memory.reserves, 0);
  EXPECT_EQ(this->memory.commits, 0);

  void* largest = this->heap.allocate(PassHeap::kLargestBlock);
  ASSERT_NE(largest, nullptr);
  EXPECT_EQ(this->headerOf(largest) & PassHeap::kSizeMask, PassHeap::kLargestBlock + 4);
  // Its last byte is backed.
  static_cast<unsigned char*>(largest)[PassHeap::kLargestBlock - 1] = 0x5A;
  this->heap.release(largest);
  EXPECT_EQ(this->heap.committedBytes(), 0u);
  EXPECT_EQ(this->heap.blocksInUse(), 0u);
}

TYPED_TEST_P(PassHeapCases, APassFailingPartWayGivesBackEveryBlockItObtained) {
  // Blocks of 164 bytes take a unit each hundred or so: block 999 is the first in the 11th unit.
  this->memory.refuseCommitsFrom = 11;
  EXPECT_THROW(obtainAndReturnBlocks(this->heap, 10), toolkit::OutOfMemoryError);
  EXPECT_EQ(this->memory.commits, 11);
  EXPECT_EQ(this->heap.blocksServed(), 999u);
  EXPECT_EQ(this->heap.blocksInUse(), 0u);
  EXPECT_EQ(this->heap.committedBytes(), 0u);
  // Nothing of the pass is kept but the reservation being carved, which is all free again.
  EXPECT_EQ(this->heap.reservations(), 1u);
  EXPECT_EQ(this->memory.reserves, 1);
  // The whole of it serves one request.
  this->memory.refuseCommitsFrom = 0;
  this->heap.release(this->heap.allocate(PassHeap::kReservationBytes - PassHeap::kHeaderBytes));
  EXPECT_EQ(this->memory.reserves, 1);
}

TYPED_TEST_P(PassHeapCases, APassObtainsExactlyItsBlocksOfTheRequestedSize) {
  obtainAndReturnBlocks(this->heap, 10);
  EXPECT_EQ(this->heap.blocksServed(), 65536u);
  EXPECT_EQ(this->heap.bytesServed(), std::uint64_t{10} << 20);
  EXPECT_EQ(this->heap.blocksInUse(), 0u);
  EXPECT_EQ(this->heap.committedBytes(), 0u);
  obtainAndReturnBlocks(this->heap, 3);
  EXPECT_EQ(this->heap.blocksServed(), 2 * 65536u);
  EXPECT_EQ(this->heap.bytesServed(), std::uint64_t{13} << 20);
}

REGISTER_TYPED_TEST_SUITE_P(PassHeapCases, AnIdleCurrentReservationIsReleasedWhenANewOneIsMade,
                            AFreeRunIsNotTakenForALargerRequestOfItsSizeClass,
                            ASplitCommitsTheUnitWhereTheHeadOfTheRestFalls,
                            TheLargestBlockIsServedAndOneByteMoreIsRefusedBeforeAnyReservation,
                            APassFailingPartWayGivesBackEveryBlockItObtained,
                            APassObtainsExactlyItsBlocksOfTheRequestedSize);
