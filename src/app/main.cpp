// The program's entry: picks this build's real backend and runs the program on it.
#include <cstdio>
#include <exception>

#include "app/program.h"
#include "platform/platform.h"

int main() {
  std::unique_ptr<platform::Platform> native;
  try {
    native = platform::createNativePlatform();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "tavorix: %s\n", error.what());
    return 1;
  }
  platform::install(native.get());
  int status = 1;
  try {
    status = tavorix::runProgram(*native);
  } catch (...) {
    // The program's own steps tell of their errors; this is the last stop for any other.
    tavorix::reportFatal(*native, "the program ended on an unexpected error");
  }
  platform::install(nullptr);
  return status;
}
