// The Win32 backend's entry: checks that windows can be made before the program relies on it.
//
// Implements, on the system's own calls: the form, its controls (panel, label, button, check box,
// spin field), menus, hints and message boxes, with the application window that carries the
// taskbar button; the message loop and its timers; the notification area; the memory status,
// virtual memory and performance data; the registry; the system's figures and texts; links and
// the restart.
// Leaves out: visual styles, accelerators and the dialog manager (the toolkit moves the focus),
// resizing and MDI, the tray's balloon tips and later record fields, and every performance object
// but the Processor one.
#include "platform/win32/win32_platform.h"

#include <windows.h>

#include <stdexcept>

namespace win32 {

namespace {

// Without a display Wine makes no windows at all; say so plainly rather than fail later.
void requireDesktop() {
  UniqueWindow probe(CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                     GetModuleHandleW(nullptr), nullptr));
  if (!probe) throw std::runtime_error("no desktop to show windows on (is a display set?)");
}

}  // namespace

}  // namespace win32

namespace platform {

// The Run key is the system's own here: nothing to be told of it.
std::unique_ptr<Platform> createNativePlatform(const AutoLaunchValue&) {
  win32::requireDesktop();
  return std::make_unique<win32::Win32Platform>();
}

}  // namespace platform
