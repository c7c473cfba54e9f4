// The memory part of one optimisation pass.
#pragma once

#include <cstdint>

#include "heap/pass_heap.h"

// Obtains amountMB megabytes from the heap as 65,536 blocks of amountMB x 16 bytes, then returns
// them in the order obtained. An amount of 0 or below obtains nothing. When a block cannot be
// obtained, the blocks obtained so far are returned and toolkit::OutOfMemoryError goes on.
void obtainAndReturnBlocks(PassHeap& heap, std::int32_t amountMB);
