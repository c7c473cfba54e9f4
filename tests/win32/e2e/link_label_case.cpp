// The link label: its colours at rest and under the pointer, seen on the screen, and its link
// handed to the desktop's opener by a click.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "cases.h"
#include "check.h"
#include "controls.h"
#include "files.h"
#include "input.h"
#include "picture.h"
#include "program.h"
#include "tray.h"

namespace e2e {

namespace {

bool reddish(COLORREF colour) {
  return GetRValue(colour) > 160 && GetGValue(colour) < 90 && GetBValue(colour) < 90;
}

bool bluish(COLORREF colour) {
  return GetBValue(colour) > 160 && GetRValue(colour) < 90 && GetGValue(colour) < 90;
}

// How many of the window's pixels on the screen are of the colour.
int pixelsOf(HWND window, bool (*colour)(COLORREF)) {
  RECT box = {};
  GetWindowRect(window, &box);
  const std::vector<COLORREF> pixels = screenPixels(box);
  return static_cast<int>(std::count_if(pixels.begin(), pixels.end(), colour));
}

}  // namespace

// The link is blue at rest, red under the pointer while the window is active, blue again once the
// pointer left, and a click hands it to the shell.
int linkLabel(const std::wstring& programPath, const std::wstring& unixOpened) {
  Program program(programPath);
  HWND window = startedWindow(program);
  if (window == nullptr) return 1;
  check(showFromTray(window), "a left press on the icon shows the window");
  SetForegroundWindow(window);
  check(comesToFront(window), "the window is active");
  HWND link = controlCaptioned(window, L"http://www.corvane.example/");
  check(link != nullptr, "the link label is there");
  if (link == nullptr) return 1;
  check(waitFor([&] { return pixelsOf(link, bluish) > 20; }, kStepLimitMs),
        "the link is drawn in blue");
  RECT box = {};
  GetWindowRect(link, &box);
  movePointerTo({box.left + 30, (box.top + box.bottom) / 2});
  check(waitFor([&] { return pixelsOf(link, reddish) > 20; }, kStepLimitMs),
        "the link turns red under the pointer");
  movePointerTo({5, 700});
  check(waitFor([&] { return pixelsOf(link, reddish) == 0 && pixelsOf(link, bluish) > 20; },
                kStepLimitMs),
        "the link turns blue again once the pointer left");
  clickOn(link);
  const std::wstring opened = onDriveZ(unixOpened);
  check(waitFor([&] { return !fileText(opened).empty(); }, kStartLimitMs),
        "a click hands the link to the desktop's opener");
  const std::string given = fileText(opened);
  std::printf("the opener was given: %s", given.c_str());
  check(given == "http://www.corvane.example/\n", "the link is the label's http:// link");
  check(IsWindow(window) != FALSE, "the program still runs");
  checkCloseEnds(program, window, "WM_CLOSE ends the program with status 0");
  return 0;
}

}  // namespace e2e
