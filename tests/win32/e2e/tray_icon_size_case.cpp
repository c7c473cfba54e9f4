// The tray icon's picture as Wine's notification area shows it, on a screen of the prefix's dpi.
#include <cstdio>

#include "cases.h"
#include "check.h"
#include "picture.h"
#include "program.h"
#include "tray.h"

namespace e2e {

// Switched off from the tray's menu, the program shows the crossed-out dial: it fills the small
// icon size of the screen's dpi, drawn at that size. The session, the driver with it, started at
// that dpi.
int trayIconSize(const std::wstring& programPath, const std::wstring&) {
  Program program(programPath);
  HWND window = startedWindow(program);
  if (window == nullptr) return 1;
  check(chooseFromTrayMenu(program, window, "E", monitoringOff),
        "E picks \"&Enabled\" from the tray's menu");
  Sleep(1000);
  check(wineTray() != nullptr, "Wine's notification area is shown");
  const ShownArea shown = trayShown();
  if (shown.pixels.empty()) return 1;
  const RECT inked = shown.inked();
  const int size = GetSystemMetrics(SM_CXSMICON);
  std::printf("small icons are %d px here; the icon shows %ld x %ld px\n", size,
              inked.right - inked.left, inked.bottom - inked.top);
  check(inked.right - inked.left == size && inked.bottom - inked.top == size,
        "the icon fills the small icon size of the screen's dpi");
  if (size >= 32) {
    check(!stretchedTwice(shown, inked), "its picture is drawn at that size, not stretched");
  }
  checkCloseEnds(program, window, "WM_CLOSE ends the program with status 0");
  return 0;
}

}  // namespace e2e
