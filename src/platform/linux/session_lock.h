// One copy of the program per user session: a lock file held with flock in the user's runtime
// folder ($XDG_RUNTIME_DIR, else a folder of the user's own under /tmp), which the kernel frees
// however the holder ends, and a socket beside it that carries a later start's hand-over.
#pragma once

#include <memory>
#include <string>

#include "platform/launcher.h"

namespace linuxqt {

// The folder that holds the lock and the socket, made (mode 0700) when it is the fallback.
// Throws std::runtime_error when it cannot be made or is not the user's alone.
std::string sessionFolder();

// The fallback's folder at the path given: made with mode 0700 when absent, and refused when it
// is not a folder, or not the user's alone. Throws std::runtime_error.
std::string privateFolder(const std::string& folder);

// The lock, or null when another process holds it; the holder listens on the socket at once,
// so that a hand-over sent before its event loop runs waits there. Throws std::runtime_error.
std::unique_ptr<platform::SessionLock> lockSession(const std::string& folder);

// Sends the hand-over to the holder and waits for its acknowledgement, a few seconds at most for
// a holder still on its way to its event loop. Throws std::runtime_error: at once when nothing
// listens on the socket (the holder ending, or killed), as the ending holder refuses what it had
// not accepted, and once the wait is over.
void handOver(const std::string& folder);

}  // namespace linuxqt
