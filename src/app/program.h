// The program from start to end on an installed platform.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/launcher.h"
#include "platform/platform.h"

namespace tavorix {

// Starts the sampler, sets up the application, creates the main form hidden and runs the event
// loop until the form closes. Returns the process's exit status: 1 when the sampler cannot start,
// the main form cannot be built or the event loop fails, each after telling why. An error of no
// known kind escaping the loop is passed on after the sampler's shut-down.
// With a session lock, the form answers each hand-over of a later start while the loop runs, and
// none after.
int runProgram(platform::Platform& platform, platform::SessionLock* lock = nullptr);

// The program's entry around runProgram: makes the platform, installs it for the run and removes
// it after. Returns 1 when the platform cannot be made (told on the error output, as no window can
// be shown yet) or when an error escapes the run (told by reportFatal), and 2 when the platform
// refuses an argument (std::invalid_argument); never throws.
int runEntry(const std::function<std::unique_ptr<platform::Platform>()>& createPlatform,
             platform::SessionLock* lock = nullptr) noexcept;

// How long a plain start goes on asking for the session's lock while the copy that holds it takes
// no hand-over (it may be ending, or still starting), and the pause between two tries.
inline constexpr unsigned kLockPatienceMs = 5000;
inline constexpr unsigned kLockRetryPauseMs = 50;

// The process from its command line (the arguments after the program's name) to its exit
// status: the options read first, then a run with no window, or the program as the session's
// one copy, or a hand-over to the copy already running. Never throws.
int runMain(platform::Launcher& launcher, const std::vector<std::string>& arguments) noexcept;

// Tells of an error that ends the program: on the diagnostic output, then in an error box.
void reportFatal(platform::Platform& platform, const std::string& text) noexcept;

}  // namespace tavorix
