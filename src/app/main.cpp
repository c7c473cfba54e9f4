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
  const int status = tavorix::runProgram(*native);
  platform::install(nullptr);
  return status;
}
