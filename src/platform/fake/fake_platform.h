// The headless backend the tests drive: every service in memory, time moved by the test.
#pragma once

#include "platform/fake/event_loop.h"
#include "platform/fake/memory_info.h"
#include "platform/fake/registry.h"
#include "platform/fake/shell.h"
#include "platform/fake/system.h"
#include "platform/fake/tray.h"
#include "platform/fake/virtual_memory.h"
#include "platform/fake/windowing.h"
#include "platform/platform.h"

namespace fake {

class FakePlatform : public platform::Platform {
 public:
  // Installs itself as the current platform for its lifetime.
  FakePlatform();
  ~FakePlatform() override;

  platform::EventLoop& loop() override { return eventLoop; }
  platform::Windowing& windowing() override { return windows; }
  platform::Tray& tray() override { return trayArea; }
  platform::MemoryInfo& memory() override { return memoryInfo; }
  platform::VirtualMemory& virtualMemory() override { return vm; }
  platform::Registry& registry() override { return reg; }
  platform::System& system() override { return sys; }
  platform::Shell& shell() override { return shellCalls; }

  void advance(std::uint64_t milliseconds) { eventLoop.advance(milliseconds); }

  FakeEventLoop eventLoop;
  FakeWindowing windows;
  FakeTray trayArea{windows};
  FakeMemoryInfo memoryInfo;
  FakeVirtualMemory vm;
  FakeRegistry reg;
  FakeSystem sys;
  FakeShell shellCalls;
};

}  // namespace fake
