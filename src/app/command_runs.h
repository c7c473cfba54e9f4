// The runs that open no window: one pass, or the two status lines. Each reads what it needs
// through the installed platform (a windowless one) and writes through the console; neither
// writes the settings.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/launcher.h"

namespace tavorix {

// One pass of amountMB, or of the stored "Optimize" amount bounded as loading bounds it (the
// layout's 10 when none can be read, said on the error stream). Prints "Optimized N Mo in S s"
// and returns 0; a failed pass prints its error and returns 1.
int runOptimize(platform::Platform& platform, platform::Console& console,
                std::optional<std::int32_t> amountMB);

// The memory line and the CPU line sampled over one second, one a line; 0 when both were read,
// else 1 with each line still printed and the error on the error stream.
int runStatus(platform::Platform& platform, platform::Console& console);

}  // namespace tavorix
