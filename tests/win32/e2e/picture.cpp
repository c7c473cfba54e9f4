#include "picture.h"

#include <algorithm>
#include <map>

#include "check.h"

namespace e2e {

void takePicture(RECT shown, const std::wstring& file) {
  constexpr LONG kMargin = 8;
  const LONG left = shown.left > kMargin ? shown.left - kMargin : 0;
  const LONG top = shown.top > kMargin ? shown.top - kMargin : 0;
  // Width and height are measured from the clamped corner: a left of 3 and a right of 100 give
  // left 0 and width 108, so the margin past the right edge stays 8.
  const std::wstring crop = std::to_wstring(shown.right + kMargin - left) + L"x" +
                            std::to_wstring(shown.bottom + kMargin - top) + L"+" +
                            std::to_wstring(left) + L"+" + std::to_wstring(top);
  std::wstring commandLine =
      L"/usr/bin/import -window root -crop " + crop + L" +repage \"" + file + L"\"";
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info = {};
  const bool started = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0,
                                      nullptr, nullptr, &startup, &info) != FALSE;
  check(started, "ImageMagick's import starts");
  if (started) {
    WaitForSingleObject(info.hProcess, kStepLimitMs);
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
  }
}

}  // namespace e2e

namespace e2e {

std::vector<COLORREF> screenPixels(RECT area) {
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  std::vector<COLORREF> pixels;
  if (width <= 0 || height <= 0) return pixels;
  HDC screen = GetDC(nullptr);
  HDC copy = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ previous = SelectObject(copy, bitmap);
  BitBlt(copy, 0, 0, width, height, screen, area.left, area.top, SRCCOPY);
  pixels.reserve(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) pixels.push_back(GetPixel(copy, x, y));
  }
  SelectObject(copy, previous);
  DeleteObject(bitmap);
  DeleteDC(copy);
  ReleaseDC(nullptr, screen);
  return pixels;
}

}  // namespace e2e

namespace e2e {

ShownArea shownArea(RECT box) {
  return {box, screenPixels(box)};
}

RECT ShownArea::inked() const {
  std::map<COLORREF, int> counts;
  for (const COLORREF pixel : pixels) ++counts[pixel];
  RECT ink = {width(), height(), -1, -1};
  if (counts.empty()) return ink;
  const COLORREF background = std::max_element(counts.begin(), counts.end(), [](auto a, auto b) {
                                return a.second < b.second;
                              })->first;
  for (int y = 0; y < height(); ++y) {
    for (int x = 0; x < width(); ++x) {
      if (at(x, y) == background) continue;
      ink.left = std::min<LONG>(ink.left, x);
      ink.top = std::min<LONG>(ink.top, y);
      ink.right = std::max<LONG>(ink.right, x + 1);
      ink.bottom = std::max<LONG>(ink.bottom, y + 1);
    }
  }
  return ink;
}

bool stretchedTwice(const ShownArea& shown, RECT box) {
  for (int dy = 0; dy < 2; ++dy) {
    for (int dx = 0; dx < 2; ++dx) {
      bool uniform = true;
      for (int y = box.top + dy; uniform && y + 1 < box.bottom; y += 2) {
        for (int x = box.left + dx; uniform && x + 1 < box.right; x += 2) {
          const COLORREF c = shown.at(x, y);
          uniform =
              shown.at(x + 1, y) == c && shown.at(x, y + 1) == c && shown.at(x + 1, y + 1) == c;
        }
      }
      if (uniform) return true;
    }
  }
  return false;
}

}  // namespace e2e
