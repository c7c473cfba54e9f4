// What every backend's memory status answers as the system's memory status does. A traits type
// T gives the backend's memory status on a machine in ordinary use:
//   struct T { platform::MemoryInfo& memory(); };
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/memory.h"

namespace contract {

template <typename T>
class MemoryInfoContract : public testing::Test {
 protected:
  platform::MemoryStatus read() { return backend_.memory().memoryStatus(); }

  T backend_;
};

TYPED_TEST_SUITE_P(MemoryInfoContract);

TYPED_TEST_P(MemoryInfoContract, PhysicalMemoryIsThereAndPartlyInUse) {
  const platform::MemoryStatus status = this->read();
  EXPECT_GT(status.totalPhys, 0u);
  EXPECT_GT(status.availPhys, 0u);
  EXPECT_LT(status.availPhys, status.totalPhys);
}

TYPED_TEST_P(MemoryInfoContract, TheLoadIsThePercentOfPhysicalMemoryInUse) {
  const platform::MemoryStatus status = this->read();
  ASSERT_GT(status.totalPhys, 0u);
  const double inUse = 100.0 * static_cast<double>(status.totalPhys - status.availPhys) /
                       static_cast<double>(status.totalPhys);
  EXPECT_LE(status.memoryLoad, 100u);
  // Systems truncate or round: within one point either way.
  EXPECT_NEAR(static_cast<double>(status.memoryLoad), inUse, 1.0);
}

TYPED_TEST_P(MemoryInfoContract, ThePageFileHoldsThePhysicalMemoryAndNoMoreIsFreeThanThere) {
  const platform::MemoryStatus status = this->read();
  EXPECT_GE(status.totalPageFile, status.totalPhys);
  EXPECT_LE(status.availPageFile, status.totalPageFile);
  EXPECT_LE(status.availVirtual, status.totalVirtual);
}

TYPED_TEST_P(MemoryInfoContract, TheTotalIsTheSameAtEveryRead) {
  const std::uint64_t first = this->read().totalPhys;
  EXPECT_EQ(this->read().totalPhys, first);
}

REGISTER_TYPED_TEST_SUITE_P(MemoryInfoContract, PhysicalMemoryIsThereAndPartlyInUse,
                            TheLoadIsThePercentOfPhysicalMemoryInUse,
                            ThePageFileHoldsThePhysicalMemoryAndNoMoreIsFreeThanThere,
                            TheTotalIsTheSameAtEveryRead);

}  // namespace contract
