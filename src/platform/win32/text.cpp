// UTF-8 and UTF-16 conversions through the system's code page functions; bad bytes become U+FFFD.
#include "platform/win32/text.h"

#include <windows.h>

namespace win32 {

// The first call only measures and the second fills. With an explicit length no terminator is
// counted, so the two bytes of é give one unit.
std::wstring toWide(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int length = static_cast<int>(utf8.size());
  const int needed = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, nullptr, 0);
  if (needed <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(needed), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, wide.data(), needed);
  return wide;
}

std::string toUtf8(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int length = static_cast<int>(wide.size());
  const int needed =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
  // A conversion that cannot be measured gives an empty string, the same answer as for empty
  // input.
  if (needed <= 0) return {};
  std::string utf8(static_cast<std::size_t>(needed), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, utf8.data(), needed, nullptr, nullptr);
  return utf8;
}

int characterCount(const std::wstring& wide) {
  int count = 0;
  // Low surrogates add nothing, so a pair counts through its high half: D83D DE00 is two units and
  // counts 1.
  for (const wchar_t unit : wide) count += unit >= 0xDC00 && unit <= 0xDFFF ? 0 : 1;
  return count;
}

}  // namespace win32
