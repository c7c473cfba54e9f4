#include <gtest/gtest.h>

#include <cstdint>

#include "app/megabytes.h"

namespace {

constexpr std::uint64_t kMB = 1048576;

struct Case {
  std::uint64_t bytes;
  std::int32_t mb;
};

class BytesToWholeMBTest : public ::testing::TestWithParam<Case> {};

TEST_P(BytesToWholeMBTest, RoundsToNearestWithHalvesToEven) {
  EXPECT_EQ(BytesToWholeMB(GetParam().bytes), GetParam().mb) << GetParam().bytes << " bytes";
}

// Halves go to the even neighbour: 1.5 MB and 2.5 MB both give 2, while 3.5 MB gives 4.
INSTANTIATE_TEST_SUITE_P(
    Table, BytesToWholeMBTest,
    ::testing::Values(Case{0, 0}, Case{kMB / 2, 0}, Case{kMB / 2 + 1, 1}, Case{kMB - 1, 1},
                      Case{kMB + kMB / 2, 2}, Case{2 * kMB + kMB / 2, 2},
                      Case{3 * kMB + kMB / 2, 4}, Case{511 * kMB + kMB / 2, 512},
                      Case{4294967295ULL, 4096}, Case{2147483648ULL, 2048},
                      // Counts beyond 32 bits, as 64-bit memory status reports them.
                      Case{16ULL * 1024 * kMB, 16384}, Case{64ULL * 1024 * kMB - 1, 65536}));

TEST(BytesToMB, KeepsTheFraction) {
  EXPECT_EQ(BytesToMB(511 * kMB + kMB / 4), 511.25L);
}

}  // namespace
