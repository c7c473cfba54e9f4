// What the program entry needs before, or instead of, the platform with its windows: the
// standard streams, a steady clock, the session's one-copy lock and the hand-over to the copy
// that holds it, and the two ways to make the platform.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace platform {

// The standard streams of a run from a command line, a scheduler or a script. Nothing here
// throws: a stream that is gone loses the line.
class Console {
 public:
  virtual ~Console() = default;
  // One line of UTF-8 text; the system's line end is added.
  virtual void writeOut(const std::string& line) = 0;
  virtual void writeError(const std::string& line) = 0;
  // Microseconds of a clock that never goes back, from an arbitrary start.
  virtual std::uint64_t steadyMicroseconds() = 0;
  // Waits without dispatching anything (a command-line run has no event loop).
  virtual void pause(unsigned milliseconds) = 0;
};

// Held by the one copy of the program running in the user's session, until it is destroyed. A
// copy that ends in any way, killed included, leaves the lock free for the next start.
class SessionLock {
 public:
  virtual ~SessionLock() = default;
  // Runs handOver from the event loop each time a later start hands over to this copy. Called
  // once, after the platform with its event loop exists. Throws std::runtime_error with the
  // system's reason when the hand-over cannot be received.
  virtual void listenForHandOver(std::function<void()> handOver) = 0;
  // Takes no more hand-overs, while the lock stays held: a later start's hand-over then fails at
  // once, as it does once this copy has ended, and the handler is never run again. Called once
  // the event loop is over, before the platform goes. Does not throw.
  virtual void stopListening() noexcept = 0;
};

class Launcher {
 public:
  virtual ~Launcher() = default;
  virtual Console& console() = 0;
  // The window toolkit's options that it takes with two dashes as well as with one, named
  // without their dashes; a name ending in '=' takes its value joined to it ("style=").
  virtual std::vector<std::string> toolkitOptions() = 0;
  // The session's lock, or null when another copy holds it. Throws std::runtime_error with the
  // system's reason when the lock cannot be asked for.
  virtual std::unique_ptr<SessionLock> lockSession() = 0;
  // Asks the copy that holds the lock to show itself and returns once it has the request.
  // Throws std::runtime_error when that copy cannot be reached: at once when nothing listens
  // (the copy is ending, or the lock's holder is gone), and after a few seconds at most when a
  // copy listens but does not take the request (one still starting, under load).
  virtual void handOver() = 0;
  // The platform with its windows, tray and event loop, as createNativePlatform makes it.
  // toolkitArguments are the command line's arguments meant for the window toolkit; throws
  // std::invalid_argument naming the first one it does not take, and std::runtime_error when the
  // machine cannot give what it needs.
  virtual std::unique_ptr<Platform> createPlatform(
      const AutoLaunchValue& autoLaunch, const std::vector<std::string>& toolkitArguments) = 0;
  // The platform with no windows, no tray and no event loop (each of their calls throws
  // std::logic_error), needing no display or session bus; its registry reads the stored keys
  // and refuses every change, creating nothing. Throws std::runtime_error when it cannot be made.
  virtual std::unique_ptr<Platform> createWindowlessPlatform() = 0;
};

// This build's real launcher. Does not throw.
std::unique_ptr<Launcher> createNativeLauncher();

}  // namespace platform
