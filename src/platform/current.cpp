// The one installed platform.
#include <cassert>

#include "platform/platform.h"

namespace platform {

namespace {
Platform* installed = nullptr;
}

Platform& current() {
  assert(installed != nullptr && "no platform installed");
  return *installed;
}

void install(Platform* platform) {
  installed = platform;
}

}  // namespace platform
