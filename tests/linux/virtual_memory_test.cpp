// What the Linux virtual memory makes resident, as mincore sees it, on both code paths.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "platform/linux/virtual_memory.h"

namespace {

using linuxqt::OvercommitMode;
// Counts the resident pages of each unit to tell committing, supplying and decommitting apart. One
// parameterized test takes a block through reserve, commit, supply, decommit and release, once per
// overcommit mode, and a helper around mincore does the counting between the steps.
constexpr std::size_t kUnit = platform::VirtualMemory::kUnit;

// The number of resident pages in [at, at + bytes).
std::size_t residentPages(const std::byte* at, std::size_t bytes) {
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  // mincore writes one byte per page and wants a page-aligned start; bytes must be whole pages, or
  // this division would leave the vector one entry short.
  std::vector<unsigned char> pages(bytes / page);
  if (mincore(const_cast<std::byte*>(at), bytes, pages.data()) != 0) {
    ADD_FAILURE() << "mincore: " << std::strerror(errno);
    return 0;
  }
  std::size_t resident = 0;
  // Bit 0 alone says resident, so the other bits are masked off.
  for (unsigned char flags : pages) resident += flags & 1;
  return resident;
}

class LinuxVirtualMemoryResidency : public ::testing::TestWithParam<OvercommitMode> {};

TEST_P(LinuxVirtualMemoryResidency, SuppliedUnitsAreResidentAtOnceUntilDecommitted) {
  linuxqt::LinuxVirtualMemory vm(GetParam());
  // One unit for each state: committed, committed and supplied, and reserved alone.
  auto* base = static_cast<std::byte*>(vm.reserve(3 * kUnit));
  ASSERT_NE(base, nullptr);
  ASSERT_TRUE(vm.commit(base, 2 * kUnit));
  const std::size_t pagesAUnit = kUnit / static_cast<std::size_t>(sysconf(_SC_PAGESIZE));

  vm.supplyNow(base + kUnit, kUnit);
  // A committed unit nobody wrote or supplied stays without pages.
  EXPECT_EQ(residentPages(base, kUnit), 0u);
  EXPECT_EQ(residentPages(base + kUnit, kUnit), pagesAUnit);
  EXPECT_EQ(residentPages(base + 2 * kUnit, kUnit), 0u);

  vm.decommit(base + kUnit, kUnit);
  // mincore fails on unmapped addresses, so this also needs the decommitted unit to stay mapped.
  EXPECT_EQ(residentPages(base + kUnit, kUnit), 0u);
  vm.release(base, 3 * kUnit);
}

INSTANTIATE_TEST_SUITE_P(Modes, LinuxVirtualMemoryResidency,
                         ::testing::Values(OvercommitMode::Heuristic, OvercommitMode::Strict),
                         [](const auto& info) {
                           return std::string(info.param == OvercommitMode::Strict ? "Strict"
                                                                                   : "OnWrite");
                         });

}  // namespace
