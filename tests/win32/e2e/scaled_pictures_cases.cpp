// The pictures of the tray's menu and of the tray icon at the screen's scale: the menu's pictures
// at the session's dpi and after the window is told of a screen of 96 dpi, and the icon's picture
// drawn again at each dpi the window is told of.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "cases.h"
#include "check.h"
#include "controls.h"
#include "input.h"
#include "picture.h"
#include "program.h"
#include "tray.h"

namespace e2e {

namespace {

// The red of the quit picture, mixed with little of the menu behind it.
bool quitRed(COLORREF c) {
  return GetRValue(c) >= 0xC0 && GetGValue(c) < 0x50 && GetBValue(c) < 0x50;
}

// The box (in the area's coordinates) of the red pixels in the lowest run of rows that hold any:
// the picture of "E&xit", the menu's last item, below the dial of "&Optimize".
RECT lowestRedPicture(const ShownArea& shown) {
  RECT box = {shown.width(), shown.height(), -1, -1};
  bool inRun = false;
  for (int y = shown.height() - 1; y >= 0; --y) {
    bool red = false;
    for (int x = 0; x < shown.width(); ++x) {
      if (!quitRed(shown.at(x, y))) continue;
      red = true;
      box.left = std::min<LONG>(box.left, x);
      box.right = std::max<LONG>(box.right, x + 1);
    }
    if (red) {
      inRun = true;
      box.top = y;
      box.bottom = std::max<LONG>(box.bottom, y + 1);
    } else if (inRun) {
      break;
    }
  }
  return box;
}

// Whether a side shown is the small icon size, give or take the smoothed edge that the red's
// threshold leaves out.
bool aboutSide(LONG shown, int side) {
  return std::labs(shown - side) <= side / 8 + 1;
}

// The tray's menu opened by a right press on the icon, its quit picture found drawn at the side
// (polled: the menu may still be drawing), taken into picture when one is named (a run by hand
// names one after the case), then closed.
void checkMenuPicture(const Program& program, HWND window, int side, const char* what,
                      const std::wstring& picture) {
  trayPress(window, WM_RBUTTONDOWN);
  check(menuOpens(program.id()), "a right press on the icon opens its menu");
  HWND menu = findWindow(kMenuClass, program.id(), true);
  if (menu == nullptr) return;
  RECT area = {};
  GetWindowRect(menu, &area);
  ShownArea shown;
  RECT quit = {};
  waitFor(
      [&] {
        shown = shownArea(area);
        quit = lowestRedPicture(shown);
        return aboutSide(quit.right - quit.left, side) && aboutSide(quit.bottom - quit.top, side);
      },
      kStepLimitMs);
  std::printf("the menu is %ld x %ld px at %ld, %ld; the picture of \"E&xit\" shows %ld x %ld px\n",
              area.right - area.left, area.bottom - area.top, area.left, area.top,
              quit.right - quit.left, quit.bottom - quit.top);
  check(aboutSide(quit.right - quit.left, side) && aboutSide(quit.bottom - quit.top, side), what);
  if (side >= 32) check(!stretchedTwice(shown, quit), "the picture is drawn at that size");
  if (!picture.empty()) {
    takePicture(area, picture);
    // The picture is taken by a program of the host, which may not have read the screen yet.
    Sleep(2000);
  }
  typeKeys("\x1B");
  check(menuCloses(program.id()), "Escape closes the menu");
}

// The crossed-out dial as the notification area shows it: whether it fills the side, and whether
// it is a picture of half the side stretched twice over.
bool trayShowsIcon(int side, bool stretched) {
  const ShownArea shown = trayShown();
  if (shown.pixels.empty()) return false;
  const RECT inked = shown.inked();
  return inked.right - inked.left == side && inked.bottom - inked.top == side &&
         stretchedTwice(shown, inked) == stretched;
}

}  // namespace

// The session (Wine's menus and notification area with it) runs at 192 dpi.
int menuPicturesAtDpi(const std::wstring& programPath, const std::wstring& picture) {
  Program program(programPath);
  HWND window = startedWindow(program);
  if (window == nullptr) return 1;
  const int side = GetSystemMetrics(SM_CXSMICON);
  std::printf("small icons are %d px here\n", side);
  checkMenuPicture(program, window, side,
                   "the menu's pictures take the small icon size of the window's dpi", picture);
  RECT frame = {};
  GetWindowRect(window, &frame);
  sendDpiChanged(program, window, 96, frame);
  checkMenuPicture(program, window, 16,
                   "told of a screen of 96 dpi, the menu's pictures take 16 px, the small icon "
                   "size there",
                   L"");
  checkCloseEnds(program, window, "WM_CLOSE ends the program with status 0");
  return 0;
}

// The session runs at 192 dpi, and Wine's notification area shows its icons at 32 px: a picture
// of 16 px is stretched twice over there, one of 32 is shown as drawn.
int trayAfterDpiChange(const std::wstring& programPath, const std::wstring&) {
  Program program(programPath);
  HWND window = startedWindow(program);
  if (window == nullptr) return 1;
  const int side = GetSystemMetrics(SM_CXSMICON);
  check(side == 32, "small icons are 32 px in the session");
  check(chooseFromTrayMenu(program, window, "E", monitoringOff),
        "E picks \"&Enabled\" from the tray's menu");
  check(waitFor([&] { return trayShowsIcon(side, false); }, kStepLimitMs),
        "the crossed-out dial is drawn at 32 px");
  RECT frame = {};
  GetWindowRect(window, &frame);
  sendDpiChanged(program, window, 96, frame);
  check(waitFor([&] { return trayShowsIcon(side, true); }, kStepLimitMs),
        "told of a screen of 96 dpi, the icon's picture is drawn at 16 px, stretched by the area");
  sendDpiChanged(program, window, 192, frame);
  check(waitFor([&] { return trayShowsIcon(side, false); }, kStepLimitMs),
        "told of 192 dpi again, it is drawn at 32 px again");
  check(trayTip() == L"Tavorix Disabled", "the icon's tip is still \"Tavorix Disabled\"");
  check(!IsWindowVisible(window), "the window stays hidden");
  checkCloseEnds(program, window, "WM_CLOSE ends the program with status 0");
  return 0;
}

}  // namespace e2e
