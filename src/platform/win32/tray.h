// The notification-area icon through Shell_NotifyIconA.
#pragma once

#include <windows.h>

#include "platform/common/tray_area.h"
#include "platform/tray.h"

namespace win32 {

class Win32Tray : public platform::Tray {
 public:
  Win32Tray();
  ~Win32Tray() override;
  Win32Tray(const Win32Tray&) = delete;
  Win32Tray& operator=(const Win32Tray&) = delete;

  bool notify(platform::TrayOp op, const platform::TrayIconRecord& record) override;
  // The shell passes every click on; the program pops its own menu up.
  bool hostDrawsMenus() override { return false; }
  std::unique_ptr<platform::MenuPeer> createIconMenu(
      platform::NativeHandle window, std::uint32_t id,
      const std::vector<platform::MenuItemSpec>& items, platform::MenuListener& listener) override;

  // What reaches the shell, and what it holds.
  platform::common::TrayArea& area() { return area_; }

 private:
  platform::common::TrayArea area_;
};

// A new notification area (the shell's TaskbarCreated): it holds none of the icons it was sent.
void trayAreaRecreated();

// The message the icon's record asked to be called back with; 0 before any icon was added.
UINT trayCallbackMessage();

}  // namespace win32
