// System calls on kernel32; a call that fails throws the system's reason.
#include "platform/win32/system.h"

#include <windows.h>

#include <stdexcept>
#include <vector>

#include "platform/win32/os_version.h"
#include "platform/win32/system_error.h"
#include "platform/win32/text.h"

namespace win32 {

namespace {

// Read as UTF-16: the ANSI answer would be a code-page byte, not UTF-8.
char localeCharacter(LCTYPE what, char fallback) {
  wchar_t text[8] = {};
  const int length = GetLocaleInfoW(LOCALE_USER_DEFAULT, what, text, 8);
  if (length < 2) return fallback;
  return separatorFrom(std::wstring(text, static_cast<std::size_t>(length - 1)), fallback);
}

}  // namespace

char separatorFrom(const std::wstring& text, char fallback) {
  if (text.size() != 1) return fallback;
  const wchar_t character = text[0];
  if (character == L'\u00A0' || character == L'\u202F') return ' ';
  if (character >= 0x20 && character < 0x7F) return static_cast<char>(character);
  return fallback;
}

bool Win32System::osVersion(std::uint32_t& platformId) {
  return queryPlatformId(platformId);
}

bool Win32System::systemTimeToFileTime(const platform::SystemTime& time, std::int64_t& fileTime) {
  SYSTEMTIME system = {time.year, time.month,  time.dayOfWeek, time.day,
                       time.hour, time.minute, time.second,    time.milliseconds};
  FILETIME file = {};
  if (!SystemTimeToFileTime(&system, &file)) return false;
  fileTime = static_cast<std::int64_t>((static_cast<std::uint64_t>(file.dwHighDateTime) << 32) |
                                       file.dwLowDateTime);
  return true;
}

std::string Win32System::programPath() {
  std::vector<char> path(MAX_PATH);
  for (;;) {
    const DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) throwSystemError("cannot find the program's file", GetLastError());
    // A full buffer may mean a cut path.
    if (length < path.size()) return std::string(path.data(), length);
    path.resize(path.size() * 2);
  }
}

char Win32System::decimalSeparator() {
  return localeCharacter(LOCALE_SDECIMAL, '.');
}

std::string Win32System::thousandsSeparator() {
  // Up to three characters and the NUL; read as UTF-16 so that U+202F stays itself.
  wchar_t text[8] = {};
  const int length = GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, text, 8);
  if (length < 1) throw std::runtime_error("cannot read the user's thousands separator");
  return toUtf8(std::wstring(text, static_cast<std::size_t>(length - 1)));
}

void Win32System::writeDiagnostic(const std::string& line) {
  // The wide call, so that a debugger shows the accents of the toolkit's texts.
  OutputDebugStringW(toWide(line + "\n").c_str());
}

}  // namespace win32
