// The fake backend's aggregate; it never stands in for a real backend.
//
// Implements, in memory and driven by the tests: the windows and controls with a focus model
// (tests act as the user through the peers), menus and message boxes as records; an event loop on
// virtual time; the tray's icon table; a scripted memory status and a checked virtual memory; the
// registry model with scripted performance data; a scripted system, and shell requests recorded.
// The calls that throw on a real machine (memory status, program path, links, the restart) can
// be told to fail.
// Leaves out: drawing, real waiting, the machine's own figures and anything of the user's.
#include "platform/fake/fake_platform.h"

namespace fake {

FakePlatform::FakePlatform() {
  platform::install(this);
}

FakePlatform::~FakePlatform() {
  platform::install(nullptr);
}

}  // namespace fake
