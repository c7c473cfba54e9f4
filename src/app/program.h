// The program from start to end on an installed platform.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/platform.h"

namespace tavorix {

// Starts the sampler, sets up the application, creates the main form hidden and runs the event
// loop until the form closes. Returns the process's exit status: 1 when the sampler cannot start,
// the main form cannot be built or the event loop fails, each after telling why. An error of no
// known kind escaping the loop is passed on after the sampler's shut-down.
int runProgram(platform::Platform& platform);

// The program's entry around runProgram: makes the platform, installs it for the run and removes
// it after. Returns 1 when the platform cannot be made (told on the error output, as no window can
// be shown yet) or when an error escapes the run (told by reportFatal); never throws.
int runEntry(const std::function<std::unique_ptr<platform::Platform>()>& createPlatform) noexcept;

// Tells of an error that ends the program: on the diagnostic output, then in an error box.
void reportFatal(platform::Platform& platform, const std::string& text) noexcept;

}  // namespace tavorix
