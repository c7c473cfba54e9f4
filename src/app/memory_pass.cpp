// The pass's allocation and release loops over a block table in this frame.
#include "app/memory_pass.h"

#include <array>
#include <cstddef>

namespace {
constexpr std::size_t kBlocks = 65536;
}

void obtainAndReturnBlocks(PassHeap& heap, std::int32_t amountMB) {
  // 64-bit, so that large amounts are refused by the heap rather than wrapped.
  const std::uint64_t blockBytes = amountMB > 0 ? std::uint64_t(amountMB) * 16 : 0;
  // On the stack: the pass's only heap traffic is its own blocks.
  std::array<void*, kBlocks> blockTable;
  std::size_t obtained = 0;
  try {
    for (; obtained < kBlocks; ++obtained) blockTable[obtained] = heap.allocate(blockBytes);
  } catch (...) {
    for (std::size_t i = 0; i < obtained; ++i) heap.release(blockTable[i]);
    throw;
  }
  for (std::size_t i = 0; i < kBlocks; ++i) heap.release(blockTable[i]);
}
