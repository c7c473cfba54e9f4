// What a backend provides: one object that hands out each of the machine's services (none of
// these accessors throws).
#pragma once

#include <memory>

#include "platform/event_loop.h"
#include "platform/memory.h"
#include "platform/registry.h"
#include "platform/system.h"
#include "platform/tray.h"
#include "platform/windowing.h"

namespace platform {

class Platform {
 public:
  virtual ~Platform() = default;
  virtual EventLoop& loop() = 0;
  virtual Windowing& windowing() = 0;
  virtual Tray& tray() = 0;
  virtual MemoryInfo& memory() = 0;
  virtual VirtualMemory& virtualMemory() = 0;
  virtual Registry& registry() = 0;
  virtual System& system() = 0;
  virtual Shell& shell() = 0;
};

// The platform the program runs on, installed once by the program entry or a test. Throws
// std::logic_error when none is installed.
Platform& current();
void install(Platform* platform);

// The value under the Run key (a path below a root) that starts the program at log-on. A backend
// that keeps that list outside a registry (the desktop's autostart entry) is told which value
// stands for it.
struct AutoLaunchValue {
  std::string runKey;
  std::string name;
};

// The real backend of this build. Throws std::runtime_error with a one-line reason when the
// machine cannot give what it needs (no display, for one).
std::unique_ptr<Platform> createNativePlatform(const AutoLaunchValue& autoLaunch);

}  // namespace platform
