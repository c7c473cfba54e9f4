// The notification-area icon through Shell_NotifyIconA.
#pragma once

#include <windows.h>

#include "platform/tray.h"

namespace win32 {

class Win32Tray : public platform::Tray {
 public:
  bool notify(platform::TrayOp op, const platform::TrayIconRecord& record) override;
};

// The message the icon's record asked to be called back with; 0 before any icon was added.
UINT trayCallbackMessage();

}  // namespace win32
