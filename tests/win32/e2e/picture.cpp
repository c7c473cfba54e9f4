#include "picture.h"

#include "check.h"

namespace e2e {

void takePicture(RECT shown, const std::wstring& file) {
  constexpr LONG kMargin = 8;
  const LONG left = shown.left > kMargin ? shown.left - kMargin : 0;
  const LONG top = shown.top > kMargin ? shown.top - kMargin : 0;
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
