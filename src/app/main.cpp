// The program's entry: this build's real backend, and the program run on it.
#include "app/program.h"
#include "platform/platform.h"

int main() {
  return tavorix::runEntry(&platform::createNativePlatform);
}
