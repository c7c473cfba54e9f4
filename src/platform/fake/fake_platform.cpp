// The fake backend's aggregate; it never stands in for a real backend.
#include "platform/fake/fake_platform.h"

namespace fake {

FakePlatform::FakePlatform() {
  platform::install(this);
}

FakePlatform::~FakePlatform() {
  platform::install(nullptr);
}

}  // namespace fake
