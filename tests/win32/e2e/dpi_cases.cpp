// The window laid out for the screen's dpi: the same program started at 96 dpi and at the dpi
// asked for, its client area, menu bar, controls and text held against each other, and a move to
// a screen of 96 dpi told by WM_DPICHANGED.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "cases.h"
#include "check.h"
#include "controls.h"
#include "figures.h"
#include "program.h"
#include "registry.h"
#include "tray.h"

namespace e2e {

namespace {

// A control as the screen shows it, its box in its parent's client area.
struct Placed {
  HWND parent;
  std::wstring windowClass;
  RECT box;
  SIZE parentClient;
};

struct Layout {
  SIZE client = {};
  RECT frame = {};
  LONG aboveClient = 0;
  std::vector<Placed> controls;
};

// From the window's top edge to its client area: the frame, the caption and the menu bar (whose
// items another process cannot read under Wine).
LONG aboveClient(HWND form) {
  RECT frame = {};
  GetWindowRect(form, &frame);
  POINT origin = {0, 0};
  ClientToScreen(form, &origin);
  return origin.y - frame.top;
}

Layout layoutOf(HWND form) {
  Layout layout;
  RECT client = {};
  GetClientRect(form, &client);
  layout.client = {client.right, client.bottom};
  GetWindowRect(form, &layout.frame);
  layout.aboveClient = aboveClient(form);
  for (HWND child : childrenOf(form)) {
    wchar_t name[64] = {};
    GetClassNameW(child, name, 64);
    Placed placed{GetParent(child), name, {}, {}};
    GetWindowRect(child, &placed.box);
    RECT parentClient = {};
    GetClientRect(placed.parent, &parentClient);
    placed.parentClient = {parentClient.right, parentClient.bottom};
    MapWindowPoints(nullptr, placed.parent, reinterpret_cast<POINT*>(&placed.box), 2);
    layout.controls.push_back(placed);
  }
  return layout;
}

// The program started with the prefix at the dpi, its window shown, its layout read.
// `more` runs on the shown window before the program is closed.
bool shownLayout(const std::wstring& programPath, DWORD dpi, Layout& layout,
                 const std::function<void(const Program&, HWND)>& more = {}) {
  const ScreenDpi screen(dpi);
  Program program(programPath);
  HWND window = startedWindow(program);
  if (window == nullptr) return false;
  check(showFromTray(window), "a left press on the icon shows the window");
  // The first status tick fits the labels to their texts.
  check(waitFor([&] { return isMemoryLine(memoryLine(window)); }, kStepLimitMs),
        "the status tick writes the memory line");
  layout = layoutOf(window);
  std::printf("at %lu dpi: client %ld x %ld, %ld px above it, %zu controls\n", dpi,
              layout.client.cx, layout.client.cy, layout.aboveClient, layout.controls.size());
  if (more) more(program, window);
  checkCloseEnds(program, window, "WM_CLOSE ends the program with status 0");
  return true;
}

bool overlap(const RECT& a, const RECT& b) {
  RECT both = {};
  return IntersectRect(&both, &a, &b) != FALSE;
}

bool inside(const Placed& placed) {
  return placed.box.left >= 0 && placed.box.top >= 0 &&
         placed.box.right <= placed.parentClient.cx && placed.box.bottom <= placed.parentClient.cy;
}

long scaled(long units, DWORD dpi) {
  return MulDiv(units, static_cast<int>(dpi), 96);
}

bool within(long have, long wanted, long tolerance) {
  return std::labs(have - wanted) <= tolerance;
}

// The box at the dpi against the one at 96 dpi: places exact, heights within what the font's
// rounding gives a fitted text. Labels' widths follow their texts (the figures change between
// starts); the arrows follow their field's client area, inside a border the system keeps thin.
bool scaledAlike(const Placed& at96, const Placed& mine, DWORD dpi) {
  if (at96.windowClass == L"TavorixSpinArrows") return true;
  const long tolerance = static_cast<long>(dpi / 96) + 1;
  const bool placed =
      mine.box.left == scaled(at96.box.left, dpi) && mine.box.top == scaled(at96.box.top, dpi);
  const bool high = within(mine.box.bottom - mine.box.top,
                           scaled(at96.box.bottom - at96.box.top, dpi), tolerance);
  const bool wide =
      at96.windowClass == L"Static" ||
      mine.box.right - mine.box.left == scaled(at96.box.right, dpi) - scaled(at96.box.left, dpi);
  return placed && high && wide;
}

void checkScaled(const Layout& at96, const Layout& scaledLayout, DWORD dpi) {
  check(scaledLayout.client.cx == scaled(at96.client.cx, dpi) &&
            scaledLayout.client.cy == scaled(at96.client.cy, dpi),
        "the client area is the one at 96 dpi scaled");
  // A second row of the menu bar would add a whole row's height to what the scaled frame,
  // caption and one row take.
  const long oneRowMore = scaled(GetSystemMetrics(SM_CYMENU), dpi);
  check(scaledLayout.aboveClient < scaled(at96.aboveClient, dpi) + oneRowMore / 2,
        "the menu bar takes one row");
  check(scaledLayout.controls.size() == at96.controls.size(),
        "the window has the same controls as at 96 dpi");
  if (scaledLayout.controls.size() != at96.controls.size()) return;
  int outside = 0;
  int newOverlaps = 0;
  int offSize = 0;
  for (size_t i = 0; i < at96.controls.size(); ++i) {
    const Placed& mine = scaledLayout.controls[i];
    // The free memory line's text runs past its panel at 96 dpi already, by the figures.
    if (!inside(mine) && inside(at96.controls[i])) {
      std::printf(
          "  %ls at %ld,%ld-%ld,%ld lies outside its parent of %ld x %ld (at 96 dpi "
          "%ld,%ld-%ld,%ld in %ld x %ld)\n",
          mine.windowClass.c_str(), mine.box.left, mine.box.top, mine.box.right, mine.box.bottom,
          mine.parentClient.cx, mine.parentClient.cy, at96.controls[i].box.left,
          at96.controls[i].box.top, at96.controls[i].box.right, at96.controls[i].box.bottom,
          at96.controls[i].parentClient.cx, at96.controls[i].parentClient.cy);
      ++outside;
    }
    const Placed& before = at96.controls[i];
    if (!scaledAlike(before, mine, dpi)) {
      std::printf("  %ls at %ld,%ld-%ld,%ld, at 96 dpi %ld,%ld-%ld,%ld\n", mine.windowClass.c_str(),
                  mine.box.left, mine.box.top, mine.box.right, mine.box.bottom, before.box.left,
                  before.box.top, before.box.right, before.box.bottom);
      ++offSize;
    }
    for (size_t j = i + 1; j < at96.controls.size(); ++j) {
      const Placed& other = scaledLayout.controls[j];
      if (other.parent != mine.parent) continue;
      if (overlap(mine.box, other.box) && !overlap(before.box, at96.controls[j].box)) {
        std::printf("  %ls and %ls overlap, not at 96 dpi\n", mine.windowClass.c_str(),
                    other.windowClass.c_str());
        ++newOverlaps;
      }
    }
  }
  check(outside == 0, "every control lies inside its parent, as at 96 dpi");
  check(newOverlaps == 0, "no two controls overlap that do not at 96 dpi");
  check(offSize == 0, "every control's place and size, and the text's height, scale with the dpi");
}

// The program at 96 dpi, then at the dpi, and told of a screen of 96 dpi.
int dpiLayout(const std::wstring& programPath, DWORD dpi) {
  Layout at96;
  if (!shownLayout(programPath, 96, at96)) return 1;
  check(at96.aboveClient < GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYMENU),
        "at 96 dpi the menu bar takes one row");
  Layout atDpi;
  Layout moved;
  const RECT suggested = {40, 50, 40 + at96.frame.right - at96.frame.left,
                          50 + at96.frame.bottom - at96.frame.top};
  const bool shown = shownLayout(programPath, dpi, atDpi, [&](const Program& program, HWND window) {
    sendDpiChanged(program, window, 96, suggested);
    Sleep(300);
    moved = layoutOf(window);
  });
  if (!shown) return 1;
  checkScaled(at96, atDpi, dpi);
  std::printf("told of 96 dpi: at %ld, %ld, client %ld x %ld\n", moved.frame.left, moved.frame.top,
              moved.client.cx, moved.client.cy);
  check(moved.frame.left == suggested.left && moved.frame.top == suggested.top,
        "told of a screen of 96 dpi, the window takes the suggested place");
  check(moved.client.cx == at96.client.cx && moved.client.cy == at96.client.cy,
        "and the client area of 96 dpi");
  bool sameBoxes = moved.controls.size() == at96.controls.size();
  for (size_t i = 0; sameBoxes && i < moved.controls.size(); ++i) {
    sameBoxes = scaledAlike(at96.controls[i], moved.controls[i], 96);
    if (!sameBoxes) {
      std::printf("  %ls at %ld,%ld-%ld,%ld, at 96 dpi %ld,%ld-%ld,%ld\n",
                  moved.controls[i].windowClass.c_str(), moved.controls[i].box.left,
                  moved.controls[i].box.top, moved.controls[i].box.right,
                  moved.controls[i].box.bottom, at96.controls[i].box.left, at96.controls[i].box.top,
                  at96.controls[i].box.right, at96.controls[i].box.bottom);
    }
  }
  check(sameBoxes, "and every control and text where it is at 96 dpi");
  return 0;
}

}  // namespace

int dpiLayout120(const std::wstring& programPath, const std::wstring&) {
  return dpiLayout(programPath, 120);
}

int dpiLayout144(const std::wstring& programPath, const std::wstring&) {
  return dpiLayout(programPath, 144);
}

int dpiLayout192(const std::wstring& programPath, const std::wstring&) {
  return dpiLayout(programPath, 192);
}

// The link label hovered and clicked with the screen at the dpi of a high-resolution laptop.
int linkLabelAt192(const std::wstring& programPath, const std::wstring& unixOpened) {
  const ScreenDpi screen(192);
  // Twice as tall, the window runs below the 768 rows of the screen from the layout's place, or
  // from one an earlier case stored, and the link at its foot with it (only a window mostly off
  // the screens is moved in): it is stored near the top.
  const FreshSettings settings;
  storeMachineSetting(L"XPos", 40);
  storeMachineSetting(L"YPos", 20);
  return linkLabel(programPath, unixOpened);
}

// The README's picture of the window at 192 dpi.
int screenshotAt192(const std::wstring& programPath, const std::wstring& picture) {
  const ScreenDpi screen(192);
  return screenshot(programPath, picture);
}

}  // namespace e2e
