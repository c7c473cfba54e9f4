// The per-monitor dpi calls of Windows 10 (version 1607 on), looked up at run time: where they are
// missing (Windows 7 to 8.1) every window has the system's dpi and the system's metrics.
#pragma once

#include <windows.h>

namespace win32 {

// The dpi of the screen the window is on; the system's where the call is missing.
int dpiOfWindow(HWND window);
// The dpi the system has for the whole desktop.
int systemDpi();
// A system metric (SM_CXSMICON...) as it is at the dpi.
int metricForDpi(int index, int dpi);
// The window's frame around a client rectangle, at the dpi.
void frameForDpi(RECT& client, DWORD style, bool menu, DWORD exStyle, int dpi);

}  // namespace win32
