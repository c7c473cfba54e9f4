// The program's entry: this build's real launcher, and the program run from its command line.
#include <string>
#include <vector>

#include "app/program.h"
#include "platform/launcher.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const std::unique_ptr<platform::Launcher> launcher = platform::createNativeLauncher();
  return tavorix::runMain(*launcher, arguments);
}
