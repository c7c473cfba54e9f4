// The one installed platform.
#include <stdexcept>

#include "platform/platform.h"

namespace platform {

namespace {
Platform* installed = nullptr;
}

Platform& current() {
  // A broken start-up, in every build: nothing can work without a platform.
  if (installed == nullptr) throw std::logic_error("no platform installed");
  return *installed;
}

void install(Platform* platform) {
  installed = platform;
}

}  // namespace platform
