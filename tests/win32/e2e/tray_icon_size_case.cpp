// The tray icon's picture as Wine's notification area shows it, on a screen of the prefix's dpi.
#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

#include "cases.h"
#include "check.h"
#include "picture.h"
#include "program.h"
#include "tray.h"

namespace e2e {

namespace {

struct Shown {
  RECT box = {};
  std::vector<COLORREF> pixels;
  int width() const { return box.right - box.left; }
  COLORREF at(int x, int y) const { return pixels[static_cast<size_t>(y * width() + x)]; }
};

// Whether every aligned 2 x 2 block of the picture, at one of the four alignments, is of one
// colour: a picture of half the size stretched twice over.
bool stretchedTwice(const Shown& icon, RECT inked) {
  for (int dy = 0; dy < 2; ++dy) {
    for (int dx = 0; dx < 2; ++dx) {
      bool uniform = true;
      for (int y = inked.top + dy; uniform && y + 1 < inked.bottom; y += 2) {
        for (int x = inked.left + dx; uniform && x + 1 < inked.right; x += 2) {
          const COLORREF c = icon.at(x, y);
          uniform = icon.at(x + 1, y) == c && icon.at(x, y + 1) == c && icon.at(x + 1, y + 1) == c;
        }
      }
      if (uniform) return true;
    }
  }
  return false;
}

}  // namespace

// Switched off from the tray's menu, the program shows the crossed-out dial: it fills the small
// icon size of the screen's dpi, drawn at that size. The session, the driver with it, started at
// that dpi.
int trayIconSize(const std::wstring& programPath, const std::wstring&) {
  Program program(programPath);
  HWND window = startedWindow(program);
  if (window == nullptr) return 1;
  check(chooseFromTrayMenu(program, window, "E"), "E picks \"&Enabled\" from the tray's menu");
  Sleep(1000);
  HWND tray = wineTray();
  check(tray != nullptr, "Wine's notification area is shown");
  if (tray == nullptr) return 1;
  Shown shown;
  GetClientRect(tray, &shown.box);
  MapWindowPoints(tray, nullptr, reinterpret_cast<POINT*>(&shown.box), 2);
  shown.pixels = screenPixels(shown.box);
  // The area's own colour is the commonest; the icon is what differs from it.
  std::map<COLORREF, int> counts;
  for (const COLORREF pixel : shown.pixels) ++counts[pixel];
  const COLORREF background = std::max_element(counts.begin(), counts.end(), [](auto a, auto b) {
                                return a.second < b.second;
                              })->first;
  RECT inked = {shown.width(), static_cast<LONG>(shown.pixels.size()), -1, -1};
  const int height = static_cast<int>(shown.pixels.size()) / std::max(1, shown.width());
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < shown.width(); ++x) {
      if (shown.at(x, y) == background) continue;
      inked.left = std::min<LONG>(inked.left, x);
      inked.top = std::min<LONG>(inked.top, y);
      inked.right = std::max<LONG>(inked.right, x + 1);
      inked.bottom = std::max<LONG>(inked.bottom, y + 1);
    }
  }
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
