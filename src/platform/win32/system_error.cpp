// FormatMessageW into a buffer of our own, so that nothing is left to free.
#include "platform/win32/system_error.h"

#include <stdexcept>

#include "platform/win32/text.h"

namespace win32 {

std::string systemReason(DWORD code) {
  wchar_t text[512] = {};
  DWORD length =
      FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
                     MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), text, 512, nullptr);
  while (length > 0 && (text[length - 1] == L'\r' || text[length - 1] == L'\n' ||
                        text[length - 1] == L' ' || text[length - 1] == L'.')) {
    --length;
  }
  if (length == 0) return "error " + std::to_string(code);
  return toUtf8(std::wstring(text, length));
}

void throwSystemError(const std::string& what, DWORD code) {
  throw std::runtime_error(what + ": " + systemReason(code));
}

}  // namespace win32
