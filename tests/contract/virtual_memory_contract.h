// What every backend's virtual memory does for the pass heap. A traits type T gives it:
//   struct T { platform::VirtualMemory& memory(); };
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "platform/memory.h"

namespace contract {

// Typed GoogleTest cases take a backend's memory through reserve, commit, supplyNow, decommit and
// release, and check alignment, spacing and contents byte by byte. Ranges start at whole multiples
// of kUnit from the reserved base, and memory is read or written only after its commit. A release
// names the base and the full reserved size, however little of it was committed.
template <typename T>
class VirtualMemoryContract : public testing::Test {
 protected:
  static constexpr std::size_t kUnit = platform::VirtualMemory::kUnit;

  platform::VirtualMemory& memory() { return backend_.memory(); }
  // Stops at the first byte that differs; a length of 0 counts as a match.
  static bool allBytesAre(const void* at, std::size_t bytes, std::uint8_t value) {
    const auto* p = static_cast<const std::uint8_t*>(at);
    for (std::size_t i = 0; i < bytes; ++i) {
      if (p[i] != value) return false;
    }
    return true;
  }

  T backend_;
};

TYPED_TEST_SUITE_P(VirtualMemoryContract);

TYPED_TEST_P(VirtualMemoryContract, ReservationsAreAlignedOnAUnitAndApart) {
  // The fixture's base depends on the type parameter, so its constant has to be named through
  // TestFixture.
  constexpr std::size_t kUnit = TestFixture::kUnit;
  void* first = this->memory().reserve(3 * kUnit);
  void* second = this->memory().reserve(kUnit);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  const auto a = reinterpret_cast<std::uintptr_t>(first);
  const auto b = reinterpret_cast<std::uintptr_t>(second);
  EXPECT_EQ(a % kUnit, 0u);
  EXPECT_EQ(b % kUnit, 0u);
  // The ranges may touch but not overlap: with the first at unit 0, the second may start at unit 3
  // but not at unit 2.
  EXPECT_TRUE(b >= a + 3 * kUnit || a >= b + kUnit);
  this->memory().release(second, kUnit);
  this->memory().release(first, 3 * kUnit);
}

TYPED_TEST_P(VirtualMemoryContract, CommittedUnitsReadZeroAndKeepWhatIsWrittenUntilDecommitted) {
  constexpr std::size_t kUnit = TestFixture::kUnit;
  auto* base = static_cast<std::uint8_t*>(this->memory().reserve(4 * kUnit));
  ASSERT_NE(base, nullptr);
  // Commits the two middle units of four, so a commit must work from inside a reservation.
  ASSERT_TRUE(this->memory().commit(base + kUnit, 2 * kUnit));
  EXPECT_TRUE(this->allBytesAre(base + kUnit, 2 * kUnit, 0));
  // A pattern other than zero tells kept bytes from freshly zeroed ones.
  std::memset(base + kUnit, 0x5A, 2 * kUnit);
  // Committing what is committed keeps its contents.
  ASSERT_TRUE(this->memory().commit(base + kUnit, kUnit));
  EXPECT_TRUE(this->allBytesAre(base + kUnit, 2 * kUnit, 0x5A));
  // A decommitted unit comes back zero-filled; its neighbour keeps its bytes.
  this->memory().decommit(base + 2 * kUnit, kUnit);
  ASSERT_TRUE(this->memory().commit(base + 2 * kUnit, kUnit));
  EXPECT_TRUE(this->allBytesAre(base + 2 * kUnit, kUnit, 0));
  EXPECT_TRUE(this->allBytesAre(base + kUnit, kUnit, 0x5A));
  this->memory().release(base, 4 * kUnit);
}

TYPED_TEST_P(VirtualMemoryContract, SuppliedUnitsKeepWhatTheyHold) {
  constexpr std::size_t kUnit = TestFixture::kUnit;
  auto* base = static_cast<std::uint8_t*>(this->memory().reserve(3 * kUnit));
  ASSERT_NE(base, nullptr);
  ASSERT_TRUE(this->memory().commit(base, 2 * kUnit));
  // Only the first of the two committed units is written, so the supply meets one unit in use and
  // one untouched.
  std::memset(base, 0x3C, kUnit);
  this->memory().supplyNow(base, 2 * kUnit);
  EXPECT_TRUE(this->allBytesAre(base, kUnit, 0x3C));
  EXPECT_TRUE(this->allBytesAre(base + kUnit, kUnit, 0));
  // A supplied unit must still take writes.
  std::memset(base + kUnit, 0x3D, kUnit);
  EXPECT_TRUE(this->allBytesAre(base + kUnit, kUnit, 0x3D));
  this->memory().release(base, 3 * kUnit);
}

TYPED_TEST_P(VirtualMemoryContract, ARangeReleasedCanBeReservedAndCommittedAgain) {
  constexpr std::size_t kUnit = TestFixture::kUnit;
  for (int round = 0; round < 3; ++round) {
    auto* base = static_cast<std::uint8_t*>(this->memory().reserve(2 * kUnit));
    ASSERT_NE(base, nullptr) << round;
    ASSERT_TRUE(this->memory().commit(base, 2 * kUnit)) << round;
    // The backend may return the same address as in the round before, where 0x77 was written; the
    // bytes must read zero even then.
    EXPECT_TRUE(this->allBytesAre(base, 2 * kUnit, 0)) << round;
    std::memset(base, 0x77, 2 * kUnit);
    this->memory().release(base, 2 * kUnit);
  }
}

REGISTER_TYPED_TEST_SUITE_P(VirtualMemoryContract, ReservationsAreAlignedOnAUnitAndApart,
                            CommittedUnitsReadZeroAndKeepWhatIsWrittenUntilDecommitted,
                            SuppliedUnitsKeepWhatTheyHold,
                            ARangeReleasedCanBeReservedAndCommittedAgain);

}  // namespace contract
