// The Win32 backend's aggregate: one object per service, made when the program starts.
#pragma once

#include "platform/platform.h"
#include "platform/win32/event_loop.h"
#include "platform/win32/memory_info.h"
#include "platform/win32/registry.h"
#include "platform/win32/shell.h"
#include "platform/win32/system.h"
#include "platform/win32/tray.h"
#include "platform/win32/virtual_memory.h"
#include "platform/win32/windowing.h"

namespace win32 {

// The services are held by value and handed out by reference: repeated calls reach the same
// object, and a reference is good only while the platform object lives.
class Win32Platform : public platform::Platform {
 public:
  platform::EventLoop& loop() override { return eventLoop_; }
  platform::Windowing& windowing() override { return windowing_; }
  platform::Tray& tray() override { return tray_; }
  platform::MemoryInfo& memory() override { return memory_; }
  platform::VirtualMemory& virtualMemory() override { return virtualMemory_; }
  platform::Registry& registry() override { return registry_; }
  platform::System& system() override { return system_; }
  platform::Shell& shell() override { return shell_; }

 private:
  // Members are built in this order and destroyed in reverse, so the event loop comes first and
  // goes last. Building windowing_ also registers the window classes that forms and panels need.
  Win32EventLoop eventLoop_;
  Win32Windowing windowing_;
  Win32Tray tray_;
  Win32MemoryInfo memory_;
  win32::Win32VirtualMemory virtualMemory_;
  Win32Registry registry_;
  Win32System system_;
  Win32Shell shell_;
};

}  // namespace win32
