#include "heap/pass_heap.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "app/memory_pass.h"
#include "heap/pass_heap_cases.h"
#include "platform/fake/virtual_memory.h"
#include "toolkit/errors.h"

struct OnTheFake {
  // The caller owns the memory it gets. In the limit, the 4 is made a size_t before the shift,
  // since 4 << 30 does not fit an int.
  static std::unique_ptr<platform::VirtualMemory> make() {
    auto memory = std::make_unique<fake::FakeVirtualMemory>();
    // Room for the largest block.
    memory->commitLimit = std::size_t{4} << 30;
    return memory;
  }
};
INSTANTIATE_TYPED_TEST_SUITE_P(Fake, PassHeapCases, ::testing::Types<OnTheFake>);

namespace {

constexpr std::size_t kUnit = platform::VirtualMemory::kUnit;
constexpr std::size_t kBlocks = 65536;
constexpr std::size_t kMiB = 1048576;

std::uintptr_t addressOf(const void* p) {
  return reinterpret_cast<std::uintptr_t>(p);
}

// Copies the header out of the bytes just before the block. It holds the footprint and flag bits
// together, so a caller must mask it with kSizeMask to compare sizes: a 160-byte block gives 164.
PassHeap::Header headerOf(const void* block) {
  PassHeap::Header header;
  std::memcpy(&header, static_cast<const std::byte*>(block) - PassHeap::kHeaderBytes,
              sizeof header);
  return header;
}

class PassHeapTest : public ::testing::Test {
 protected:
  // The heap's own count must agree with what the system was asked for.
  std::size_t committed() {
    EXPECT_EQ(heap.committedBytes(), vm.committedBytes());
    return vm.committedBytes();
  }

  std::vector<void*> allocateMany(std::size_t count, std::uint64_t bytes) {
    std::vector<void*> blocks;
    for (std::size_t i = 0; i < count; ++i) blocks.push_back(heap.allocate(bytes));
    return blocks;
  }

  // Every unit that a block's footprint touches is committed.
  void expectBacked(void* block, std::uint64_t bytes) {
    // The footprint starts at the header, not at the block. The last byte is inclusive, so a block
    // that ends exactly on a unit boundary does not demand the next unit. Rounding down with the
    // mask relies on kUnit being a power of two.
    const std::uintptr_t first = addressOf(block) - PassHeap::kHeaderBytes;
    const std::uintptr_t last = first + PassHeap::footprintOf(bytes) - 1;
    for (std::uintptr_t at = first & ~(kUnit - 1); at <= last; at += kUnit) {
      EXPECT_TRUE(vm.isCommitted(reinterpret_cast<void*>(at))) << "unit at " << at;
    }
  }

  // Declared before the heap, which is built on it: members are destroyed in reverse order, so the
  // memory outlives the heap.
  fake::FakeVirtualMemory vm;
  PassHeap heap{vm};
};

struct FootprintCase {
  std::uint64_t bytes;
  std::size_t footprint;
};

class Footprint : public PassHeapTest, public ::testing::WithParamInterface<FootprintCase> {};

TEST_P(Footprint, HeaderBeforeEachBlockAndBlocksBackToBack) {
  const auto [bytes, footprint] = GetParam();
  EXPECT_EQ(PassHeap::footprintOf(bytes), footprint);
  const std::vector<void*> blocks = allocateMany(40, bytes);
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    ASSERT_NE(blocks[i], nullptr);
    EXPECT_EQ(headerOf(blocks[i]) & PassHeap::kSizeMask, footprint) << "block " << i;
    EXPECT_NE(headerOf(blocks[i]) & PassHeap::kInUse, 0u) << "block " << i;
    if (i > 0) {
      // The distance between neighbours equals the footprint, so there is no padding beyond what
      // the footprint already includes.
      EXPECT_EQ(addressOf(blocks[i]) - addressOf(blocks[i - 1]), footprint);
    }
    expectBacked(blocks[i], bytes);
  }
}

// A footprint is the size plus a 4-byte header, rounded up to a multiple of 4 and never below 12.
// So 9 gives 13 and then 16, 161 gives 165 and then 168, and 1 would give 8 but is raised to 12.
INSTANTIATE_TEST_SUITE_P(Sizes, Footprint,
                         ::testing::Values(FootprintCase{1, 12}, FootprintCase{8, 12},
                                           FootprintCase{9, 16}, FootprintCase{11, 16},
                                           FootprintCase{12, 16}, FootprintCase{160, 164},
                                           FootprintCase{161, 168}, FootprintCase{4080, 4084},
                                           FootprintCase{4096, 4100}, FootprintCase{16384, 16388},
                                           FootprintCase{100000, 100004}));

TEST_F(PassHeapTest, ZeroBytesGiveNullWithoutTouchingTheSystem) {
  EXPECT_EQ(heap.allocate(0), nullptr);
  heap.release(nullptr);
  EXPECT_EQ(heap.reservations(), 0u);
  EXPECT_EQ(vm.peakCommittedBytes(), 0u);
}

TEST_F(PassHeapTest, CommitsAUnitAtATimeAsBlocksNeedIt) {
  // 16 KiB holds 99 blocks of 164 bytes and part of the 100th.
  allocateMany(99, 160);
  EXPECT_EQ(committed(), kUnit);
  // The 99 blocks use 16,236 bytes and leave 148 in the first unit, so this one reaches 16 bytes
  // into the second.
  heap.allocate(160);
  EXPECT_EQ(committed(), 2 * kUnit);
  EXPECT_EQ(heap.reservations(), 1u);
}

// A pass between two blocks that stay, so that neither end of its stretch meets the start of the
// reservation or the top of what was carved.
class PassPattern : public PassHeapTest {
 protected:
  // Must run before a test uses the three members below. On a fresh heap the blocks are carved in
  // address order, so front() is the lowest and after lies directly behind the last.
  void allocatePass(std::uint64_t bytes) {
    before = heap.allocate(100);
    blocks = allocateMany(kBlocks, bytes);
    after = heap.allocate(100);
  }

  void* before = nullptr;
  void* after = nullptr;
  std::vector<void*> blocks;
};

TEST_F(PassPattern, TenMegabytesAreCommittedWhileHeldAndGoBackUnitByUnit) {
  allocatePass(160);
  const std::uintptr_t stretchStart = addressOf(blocks.front()) - PassHeap::kHeaderBytes;
  const std::uintptr_t stretchEnd = addressOf(after) - PassHeap::kHeaderBytes;
  // 65536 blocks of 164 bytes make 10,747,904 bytes, which is exactly 656 units. The stretch
  // begins behind another block, though, so it touches one unit more, and the bounds below allow
  // for that.
  EXPECT_EQ(stretchEnd - stretchStart, 10 * kMiB + kBlocks * 4);
  EXPECT_LE(committed(), 10 * kMiB + kBlocks * 4 + 2 * kUnit);
  EXPECT_GE(committed(), 10 * kMiB + kBlocks * 4);

  for (std::size_t i = 0; i < kBlocks; ++i) {
    heap.release(blocks[i]);
    // The last block has no successor to measure from; the state after it is checked below the
    // loop.
    if (i + 1 == kBlocks) break;
    // What is still committed: the units of the blocks yet to go, and one unit at each end.
    const std::uintptr_t nextStart = addressOf(blocks[i + 1]) - PassHeap::kHeaderBytes;
    // The end is rounded up and the start of the next block down, which counts the units that the
    // remaining blocks touch. The check runs after each release, so memory has to go back during
    // the loop and not in one go at its end.
    const std::uintptr_t held =
        ((stretchEnd + kUnit - 1) & ~(kUnit - 1)) - (nextStart & ~(kUnit - 1));
    ASSERT_LE(committed(), held + 2 * kUnit) << "after releasing block " << i;
  }
  // Only the units holding the two blocks that stay, with less than 16 KiB of the stretch each.
  EXPECT_EQ(committed(), 2 * kUnit);
  EXPECT_TRUE(vm.isCommitted(before));
  EXPECT_TRUE(vm.isCommitted(after));
  // Starts at the first unit boundary beyond stretchStart and stops at the last unit lying wholly
  // inside the stretch. The partial units at the ends are left out, as they also hold the blocks
  // that stay.
  for (std::uintptr_t at = (stretchStart | (kUnit - 1)) + 1; at + kUnit <= stretchEnd;
       at += kUnit) {
    ASSERT_FALSE(vm.isCommitted(reinterpret_cast<void*>(at))) << "unit at " << at;
  }
}

TEST_F(PassPattern, TheWholeStretchComesBackAsOneHole) {
  allocatePass(160);
  for (void* block : blocks) heap.release(block);
  // One run from the first block to the last: a request of its whole size fills it exactly.
  const std::uint64_t holeBytes = kBlocks * 164 - PassHeap::kHeaderBytes;
  // Adding the header to this request gives 65536 * 164 bytes again, so it fits only if all the
  // blocks became one hole; with a single gap in the merging it would land elsewhere.
  void* filler = heap.allocate(holeBytes);
  EXPECT_EQ(filler, blocks.front());
  EXPECT_EQ(headerOf(filler) & PassHeap::kSizeMask, kBlocks * 164);
  expectBacked(filler, holeBytes);
  // Writes up to the last byte of the block. Had the hole been taken as too large, this would
  // overwrite the header of after, which is released next.
  std::memset(filler, 0x5A, holeBytes);
  // The block after it still knows its neighbour is in use.
  heap.release(after);
  EXPECT_EQ(headerOf(filler) & PassHeap::kSizeMask, kBlocks * 164);
}

TEST_F(PassHeapTest, AWhollyFreeReservationIsReleasedAndTheCurrentOneServesTheNextPass) {
  // 100 MB of 1,604-byte blocks spans two reservations.
  obtainAndReturnBlocks(heap, 100);
  EXPECT_EQ(heap.reservations(), 1u);
  EXPECT_EQ(vm.reservedBytes(), PassHeap::kReservationBytes);
  EXPECT_EQ(committed(), 0u);

  // Taken after a full pass and released again. Getting the same address once more at the end
  // shows that each release lets carving start over from the same place.
  void* first = heap.allocate(160);
  heap.release(first);
  obtainAndReturnBlocks(heap, 10);
  EXPECT_EQ(heap.reservations(), 1u);
  EXPECT_EQ(heap.allocate(160), first);
}

TEST_F(PassHeapTest, ARequestLargerThanAReservationGetsItsOwn) {
  // One byte more than a standard reservation, before the header is even added, so it cannot share
  // the one that holds the small block.
  const std::uint64_t bytes = PassHeap::kReservationBytes + 1;
  void* small = heap.allocate(160);
  void* large = heap.allocate(bytes);
  EXPECT_EQ(heap.reservations(), 2u);
  expectBacked(large, bytes);
  heap.release(large);
  heap.release(small);
  // The oversized reservation is gone, while the ordinary one stays reserved with nothing
  // committed in it.
  EXPECT_EQ(heap.reservations(), 1u);
  EXPECT_EQ(committed(), 0u);
}

// Three neighbours released in every order merge into one run that a request fills exactly.
class MergeOrder : public PassHeapTest, public ::testing::WithParamInterface<std::vector<int>> {};

TEST_P(MergeOrder, NeighboursMergeWhateverTheOrder) {
  // The two pins keep the three blocks away from the start of the reservation and from the top of
  // what was carved, so their space has to become a hole.
  void* pinBefore = heap.allocate(100);
  const std::vector<void*> three = allocateMany(3, 6000);
  void* pinAfter = heap.allocate(100);
  for (int i : GetParam()) heap.release(three[i]);
  // Three footprints of 6004 make 18,012 bytes; the request leaves out one header, since the
  // merged run needs only one. The run is longer than a unit.
  const std::uint64_t merged = 3 * 6004 - PassHeap::kHeaderBytes;
  void* filler = heap.allocate(merged);
  EXPECT_EQ(filler, three[0]);
  EXPECT_EQ(headerOf(filler) & PassHeap::kSizeMask, 3 * 6004u);
  expectBacked(filler, merged);
  std::memset(filler, 0x5A, merged);
  // The header behind the filler must be unharmed after the fill: a 100-byte block has a footprint
  // of 104.
  EXPECT_EQ(headerOf(pinAfter) & PassHeap::kSizeMask, 104u);
  heap.release(filler);
  heap.release(pinBefore);
  heap.release(pinAfter);
  EXPECT_EQ(committed(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Orders, MergeOrder,
                         ::testing::Values(std::vector<int>{0, 1, 2}, std::vector<int>{0, 2, 1},
                                           std::vector<int>{1, 0, 2}, std::vector<int>{1, 2, 0},
                                           std::vector<int>{2, 0, 1}, std::vector<int>{2, 1, 0}));

TEST_F(PassHeapTest, HolesAreFilledBeforeAnythingIsCarved) {
  const std::vector<void*> blocks = allocateMany(5, 1000);
  heap.release(blocks[1]);
  // A smaller request splits the hole; what is left of it serves the next one.
  void* part = heap.allocate(500);
  // The hole of 1004 bytes gives 504 to this block and keeps 500. The next request takes 404 of
  // those, which leaves 96.
  EXPECT_EQ(part, blocks[1]);
  void* rest = heap.allocate(400);
  EXPECT_EQ(addressOf(rest), addressOf(part) + PassHeap::footprintOf(500));
  heap.release(blocks[3]);
  EXPECT_EQ(heap.allocate(1000), blocks[3]);
  // A hole too small is passed over.
  heap.release(rest);
  // Releasing rest merges its 404 bytes with the 96 left over, and a hole of 500 cannot hold 1004.
  // The block is therefore carved right behind the last one.
  EXPECT_EQ(addressOf(heap.allocate(1000)), addressOf(blocks[4]) + 1004);
}

TEST_F(PassHeapTest, AHoleWithDecommittedUnitsIsCommittedAgainWhenReused) {
  void* pinBefore = heap.allocate(100);
  const std::vector<void*> blocks = allocateMany(100, 4000);
  void* pinAfter = heap.allocate(100);
  for (void* block : blocks) heap.release(block);
  const std::size_t withHole = committed();
  // The hole is 400,400 bytes, more than 24 units, yet fewer than three may stay committed: those
  // at its ends, shared with the pins.
  EXPECT_LT(withHole, 3 * kUnit);

  // The hole is reused in three pieces; each must be backed wherever it lies.
  void* first = heap.allocate(150000);
  void* second = heap.allocate(100000);
  void* third = heap.allocate(100);
  EXPECT_EQ(first, blocks[0]);
  EXPECT_EQ(addressOf(second), addressOf(first) + PassHeap::footprintOf(150000));
  EXPECT_EQ(addressOf(third), addressOf(second) + PassHeap::footprintOf(100000));
  expectBacked(first, 150000);
  expectBacked(second, 100000);
  expectBacked(third, 100);
  std::memset(first, 0x11, 150000);
  std::memset(second, 0x22, 100000);
  // The middle piece goes last, so it has to merge with a free neighbour on both sides. The
  // committed count must then return to exactly its earlier value.
  heap.release(first);
  heap.release(third);
  heap.release(second);
  EXPECT_EQ(committed(), withHole);
  heap.release(pinAfter);
  heap.release(pinBefore);
  EXPECT_EQ(committed(), 0u);
}

TEST_F(PassHeapTest, SizesBeyondTheLargestBlockAreRefused) {
  // Each value catches a different slip: one past the limit, 2^32, which becomes 0 when cut to 32
  // bits, and the largest 64-bit number, which wraps to 3 when a 4-byte header is added.
  for (std::uint64_t bytes :
       {PassHeap::kLargestBlock + 1, std::uint64_t{1} << 32, ~std::uint64_t{0}}) {
    EXPECT_THROW(heap.allocate(bytes), toolkit::OutOfMemoryError) << bytes;
  }
  EXPECT_EQ(heap.reservations(), 0u);
}

// The system refusing to commit or to reserve.
struct LimitCase {
  const char* name;
  std::size_t commitLimit;
  std::size_t reserveLimit;
  std::uint64_t blockBytes;
};

class Exhaustion : public PassHeapTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(Exhaustion, ARefusedRequestThrowsTheOutOfMemoryErrorAndLeavesTheHeapUsable) {
  vm.commitLimit = GetParam().commitLimit;
  vm.reserveLimit = GetParam().reserveLimit;
  std::vector<void*> held;
  try {
    // The loop has no exit but the exception. Blocks obtained before the refusal stay in held, so
    // that they can be released afterwards.
    for (;;) held.push_back(heap.allocate(GetParam().blockBytes));
  } catch (const toolkit::OutOfMemoryError& error) {
    EXPECT_STREQ(error.what(), "Mémoire insuffisante");
  }
  // At least one block must have been granted, or the refusal would not have met a heap in use.
  ASSERT_FALSE(held.empty());
  EXPECT_LE(vm.committedBytes(), vm.commitLimit);
  for (void* block : held) heap.release(block);
  EXPECT_EQ(committed(), 0u);
  EXPECT_NE(heap.allocate(GetParam().blockBytes), nullptr);
}

// Each case keeps the other limit out of the way. With 1 MiB to commit, 6393 blocks of 164 bytes
// fit before the refusal; in the other case the two reservations run out long before the 1 GiB of
// commit.
INSTANTIATE_TEST_SUITE_P(Limits, Exhaustion,
                         ::testing::Values(LimitCase{"Commit", kMiB, std::size_t{4} << 30, 160},
                                           LimitCase{"Reserve", std::size_t{1} << 30,
                                                     2 * PassHeap::kReservationBytes, 20 * kMiB}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PassHeapTest, AFailingPassGivesBackEverythingItObtained) {
  // Keeps one block in use, so the count taken next is not zero and the pass has to return to
  // precisely that state, not merely to an empty heap.
  void* held = heap.allocate(100);
  const std::size_t before = committed();
  vm.commitLimit = 8 * kMiB;
  try {
    obtainAndReturnBlocks(heap, 10);
    // Reached only if nothing was thrown; without it, a pass that wrongly succeeded would go
    // unnoticed.
    ADD_FAILURE() << "the pass did not fail";
  } catch (const toolkit::OutOfMemoryError& error) {
    EXPECT_STREQ(error.what(), "Mémoire insuffisante");
  }
  EXPECT_EQ(committed(), before);
  EXPECT_EQ(heap.reservations(), 1u);
  heap.release(held);
}

class NoBlockAmount : public PassHeapTest, public ::testing::WithParamInterface<std::int32_t> {};

TEST_P(NoBlockAmount, ObtainsNothing) {
  obtainAndReturnBlocks(heap, GetParam());
  EXPECT_EQ(heap.reservations(), 0u);
  EXPECT_EQ(vm.peakCommittedBytes(), 0u);
}

// A negative amount has to count as nothing: turned into an unsigned size, the -16 bytes per block
// of amount -1 would be enormous.
INSTANTIATE_TEST_SUITE_P(Amounts, NoBlockAmount, ::testing::Values(0, -1, -16, INT32_MIN));

class TooLargeAmount : public PassHeapTest, public ::testing::WithParamInterface<std::int32_t> {};

// At 16 bytes per MB, 134217728 gives blocks of 2^31 bytes, negative as a signed 32-bit number.
// 268435456 gives 2^32, which wraps to 0, and 268435457 wraps to 16, which would look like a tiny
// pass that succeeds.
TEST_P(TooLargeAmount, FailsWithoutWrapping) {
  try {
    obtainAndReturnBlocks(heap, GetParam());
    ADD_FAILURE() << "the pass did not fail";
  } catch (const toolkit::OutOfMemoryError& error) {
    EXPECT_STREQ(error.what(), "Mémoire insuffisante");
  }
  // Nothing was committed even for a moment, so the size is refused before the first block is
  // obtained.
  EXPECT_EQ(vm.peakCommittedBytes(), 0u);
}

// Amounts whose block size no longer fits 32 bits, or wraps to a small or negative one.
INSTANTIATE_TEST_SUITE_P(Amounts, TooLargeAmount,
                         ::testing::Values(134217728, 134217729, 268435456, 268435457, INT32_MAX));

}  // namespace
