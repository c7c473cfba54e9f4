// The program from start to end on an installed platform.
#pragma once

#include <string>

#include "platform/platform.h"

namespace tavorix {

// Starts the sampler, sets up the application, creates the main form hidden and runs the event
// loop until the form closes. Returns the process's exit status: 1 when the sampler cannot start,
// the main form cannot be built or the event loop fails, each after telling why.
int runProgram(platform::Platform& platform);

// Tells of an error that ends the program: on the diagnostic output, then in an error box.
void reportFatal(platform::Platform& platform, const std::string& text) noexcept;

}  // namespace tavorix
