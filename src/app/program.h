// The program from start to end on an installed platform.
#pragma once

#include "platform/platform.h"

namespace tavorix {

// Starts the sampler, sets up the application, creates the main form hidden and runs the event
// loop until the form closes. Returns the process's exit status.
int runProgram(platform::Platform& platform);

}  // namespace tavorix
