// Dpi queries: user32's per-monitor calls when it has them, the screen's device caps otherwise.
#include "platform/win32/dpi.h"

namespace win32 {

namespace {

using DpiForWindow = UINT(WINAPI*)(HWND);
using DpiForSystem = UINT(WINAPI*)();
using MetricsForDpi = int(WINAPI*)(int, UINT);
using AdjustForDpi = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);

template <typename Call>
Call user32Call(const char* name) {
  HMODULE user32 = GetModuleHandleW(L"user32.dll");
  if (user32 == nullptr) return nullptr;
  // The cast from FARPROC is how a call looked up by name is called.
  return reinterpret_cast<Call>(reinterpret_cast<void*>(GetProcAddress(user32, name)));
}

int screenDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSX) : 96;
  if (screen != nullptr) ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : 96;
}

}  // namespace

int dpiOfWindow(HWND window) {
  static const auto call = user32Call<DpiForWindow>("GetDpiForWindow");
  const UINT dpi = call != nullptr ? call(window) : 0;
  return dpi != 0 ? static_cast<int>(dpi) : systemDpi();
}

int systemDpi() {
  static const auto call = user32Call<DpiForSystem>("GetDpiForSystem");
  const UINT dpi = call != nullptr ? call() : 0;
  return dpi != 0 ? static_cast<int>(dpi) : screenDpi();
}

int metricForDpi(int index, int dpi) {
  static const auto call = user32Call<MetricsForDpi>("GetSystemMetricsForDpi");
  return call != nullptr ? call(index, static_cast<UINT>(dpi)) : GetSystemMetrics(index);
}

void frameForDpi(RECT& client, DWORD style, bool menu, DWORD exStyle, int dpi) {
  static const auto call = user32Call<AdjustForDpi>("AdjustWindowRectExForDpi");
  if (call == nullptr || call(&client, style, menu, exStyle, static_cast<UINT>(dpi)) == FALSE) {
    AdjustWindowRectEx(&client, style, menu, exStyle);
  }
}

}  // namespace win32
