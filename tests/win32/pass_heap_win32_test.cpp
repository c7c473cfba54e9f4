// The pass heap on the real Windows virtual memory: the working set comes back after a pass.
#include <windows.h>
// psapi.h needs the types of windows.h.
#include <psapi.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/memory_pass.h"
#include "heap/pass_heap.h"
#include "platform/win32/virtual_memory.h"

namespace {

constexpr std::size_t kBlocks = 65536;
constexpr std::size_t kKiB = 1024;

std::size_t workingSetBytes() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  EXPECT_TRUE(GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters));
  return counters.WorkingSetSize;
}

class PassHeapWin32 : public ::testing::Test {
 protected:
  win32::Win32VirtualMemory vm;
  PassHeap heap{vm};
};

TEST_F(PassHeapWin32, TheWorkingSetIsBackAfterATenMegabytePass) {
  // A first pass sets up the reservation; the one measured starts from there.
  obtainAndReturnBlocks(heap, 10);
  // The test's own table is written before the first reading.
  std::vector<void*> blocks(kBlocks);
  const std::size_t before = workingSetBytes();
  for (void*& block : blocks) block = heap.allocate(160);
  const std::size_t held = workingSetBytes();
  for (void* block : blocks) heap.release(block);
  const std::size_t after = workingSetBytes();

  EXPECT_GE(held, before + 10 * 1024 * kKiB) << "every page of the blocks is written";
  EXPECT_LE(after, before + 64 * kKiB)
      << "before " << before / kKiB << " KiB, after " << after / kKiB << " KiB";
  EXPECT_EQ(heap.committedBytes(), 0u);
}

TEST_F(PassHeapWin32, ALaterPassIsServedFromTheSameReservation) {
  void* first = heap.allocate(160);
  heap.release(first);
  obtainAndReturnBlocks(heap, 10);
  EXPECT_EQ(heap.reservations(), 1u);
  EXPECT_EQ(heap.allocate(160), first);
}

}  // namespace
