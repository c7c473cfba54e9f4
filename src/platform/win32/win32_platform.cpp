// The Win32 backend's entry: checks that windows can be made before the program relies on it.
#include "platform/win32/win32_platform.h"

#include <windows.h>

#include <stdexcept>

namespace win32 {

namespace {

// Without a display Wine makes no windows at all; say so plainly rather than fail later.
void requireDesktop() {
  UniqueWindow probe(CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                     GetModuleHandleW(nullptr), nullptr));
  if (!probe) throw std::runtime_error("no desktop to show windows on (is a display set?)");
}

}  // namespace

}  // namespace win32

namespace platform {

std::unique_ptr<Platform> createNativePlatform() {
  win32::requireDesktop();
  return std::make_unique<win32::Win32Platform>();
}

}  // namespace platform
