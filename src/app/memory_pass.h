// The memory part of one optimisation pass, and the heap that serves the passes of the process.
#pragma once

#include <cstdint>

#include "app/pass_heap.h"

// Obtains amountMB megabytes from the heap as 65,536 blocks of amountMB x 16 bytes, then returns
// them in the order obtained. An amount of 0 or below obtains nothing. When a block cannot be
// obtained, the blocks obtained so far are returned and toolkit::OutOfMemoryError goes on.
void obtainAndReturnBlocks(PassHeap& heap, std::int32_t amountMB);

// The process's one pass heap over the installed platform's virtual memory, made on first use
// and kept to the end of the process; only for a process that installs one platform.
PassHeap& processPassHeap();
