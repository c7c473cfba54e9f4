// The program's entry: this build's real backend, and the program run on it.
#include "app/program.h"
#include "platform/platform.h"
#include "settings/settings_keys.h"

int main() {
  return tavorix::runEntry([] {
    return platform::createNativePlatform({tavorix::kRunKey, tavorix::kAutoLaunchValue});
  });
}
