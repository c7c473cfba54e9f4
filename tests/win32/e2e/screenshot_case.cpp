// The window shown from the tray, pictured with Wine's notification area beside it.
#include "cases.h"
#include "check.h"
#include "picture.h"
#include "program.h"
#include "tray.h"

namespace e2e {

// Shows the window from the tray and has ImageMagick take the screen around it.
int screenshot(const std::wstring& programPath, const std::wstring& picture) {
  Program program(programPath);
  HWND window = startedWindow(program);
  if (window == nullptr) return 1;
  if (!showFromTray(window)) {
    check(false, "a left press on the icon shows the window");
    return 1;
  }
  // The first status tick rewrites the memory line; let it land and paint.
  Sleep(2500);
  // The picture holds the window and Wine's notification area with the icon, little else.
  RECT shown = {};
  GetWindowRect(window, &shown);
  if (HWND tray = wineTray(); tray != nullptr) {
    // Wine puts its tray in a corner; beside the window the picture needs no empty screen.
    SetWindowPos(tray, nullptr, shown.right + 8, shown.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Sleep(500);
    RECT area = {};
    GetWindowRect(tray, &area);
    UnionRect(&shown, &shown, &area);
  }
  takePicture(shown, picture);
  checkCloseEnds(program, window, "WM_CLOSE ends the program with status 0");
  return 0;
}

}  // namespace e2e
