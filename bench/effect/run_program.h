// Runs a helper program (gnuplot, mkswap) with no shell between and waits for it. The bench keeps
// SIGINT, SIGTERM and SIGHUP blocked for its own cleanup; the helper gets the default mask back.
#pragma once

#include <string>
#include <vector>

namespace effect {

// Throws std::runtime_error with the hint where the program cannot start, and when it fails.
// Its standard output goes to /dev/null where quiet is set.
void runProgram(const std::vector<std::string>& arguments, const std::string& hint, bool quiet);

}  // namespace effect
