/*
 * Reads figures out of the form's label texts with regular expressions and compares them with what
 * the system reports to this process. The memory checks share one line pattern and one rounding to
 * whole megabytes, so both sides are in the same unit. The total is compared exactly, while the
 * free figure, which keeps moving, is held against a sampled range.
 */
#include "figures.h"

#include <cstdio>
#include <regex>

#include "controls.h"

namespace e2e {

namespace {

long long roundedMb(DWORDLONG bytes) {
  return static_cast<long long>((bytes + 524288) / 1048576);
}

MEMORYSTATUSEX memoryStatus() {
  MEMORYSTATUSEX status = {};
  // GlobalMemoryStatusEx requires the structure's size to be set before the call.
  status.dwLength = sizeof status;
  GlobalMemoryStatusEx(&status);
  return status;
}

long availableMb() {
  return static_cast<long>(roundedMb(memoryStatus().ullAvailPhys));
}

long long totalMb() {
  return roundedMb(memoryStatus().ullTotalPhys);
}

// The digits of a figure printed with any thousands separator.
long figureOf(const std::wstring& printed) {
  std::wstring digits;
  for (wchar_t c : printed) {
    if (c >= L'0' && c <= L'9') digits += c;
  }
  // Text without a digit gives -1, since std::stol would throw on an empty string.
  return digits.empty() ? -1 : std::stol(digits);
}

// The text with every character outside ASCII as \uXXXX, which the C locale's output cannot print.
std::string printable(const std::wstring& text) {
  std::string out;
  for (wchar_t c : text) {
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      // Six characters and the terminator fit, as wchar_t has 16 bits on Windows.
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(c));
      out += escaped;
    }
  }
  return out;
}

// A figure's digits in groups of three from the right, the separator between the groups.
std::wstring grouped(long long figure, const std::wstring& separator) {
  const std::wstring digits = std::to_wstring(figure);
  std::wstring text;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A separator goes in where the digits left are a multiple of three: for 12345 that is at i =
    // 2, giving 12,345 with a comma. The test on i keeps 123 from starting with one.
    if (i > 0 && (digits.size() - i) % 3 == 0) text += separator;
    text += digits[i];
  }
  return text;
}

const std::wregex& memoryLinePattern() {
  static const std::wregex line(L"^Free Physical Memory: (.+) / (.+) Mo$");
  return line;
}

}  // namespace

std::wstring memoryLine(HWND window) {
  return labelStarting(window, L"Free Physical Memory: ");
}

bool isMemoryLine(const std::wstring& text) {
  return std::regex_match(text, memoryLinePattern());
}

bool isGroupedAs(const std::wstring& text, const std::wstring& separator) {
  std::wsmatch parts;
  if (!std::regex_match(text, parts, memoryLinePattern())) return false;
  const std::wstring free = parts[1].str(), total = parts[2].str();
  std::printf("memory line \"%s\": free grouped %s, total %s %lld MB\n", printable(text).c_str(),
              free == grouped(figureOf(free), separator) ? "so" : "NOT so",
              total == grouped(totalMb(), separator) ? "as" : "NOT as", totalMb());
  // The free figure is regrouped from its own digits, so only its format is tested here, not its
  // value.
  return free == grouped(figureOf(free), separator) && total == grouped(totalMb(), separator);
}

bool freeFigureMatches(HWND window) {
  for (int attempt = 0; attempt < 5; ++attempt) {
    // Each attempt takes 13 readings over about 1.2 s, then reads the label. A range of 4000 to
    // 4010 accepts 3936 to 4074.
    long low = availableMb(), high = low;
    for (int n = 0; n < 12; ++n) {
      Sleep(100);
      const long available = availableMb();
      if (available < low) low = available;
      if (available > high) high = available;
    }
    const std::wstring text = memoryLine(window);
    std::wsmatch parts;
    const long free =
        std::regex_match(text, parts, memoryLinePattern()) ? figureOf(parts[1].str()) : -1;
    std::printf("memory line \"%ls\", the system %ld to %ld MB free\n", text.c_str(), low, high);
    if (free >= low - 64 && free <= high + 64) return true;
  }
  return false;
}

bool isFreeFigureText(const std::wstring& text) {
  static const std::wregex pattern(L"^Tavorix = [0-9]+ Mo$");
  return std::regex_match(text, pattern);
}

// percent is left untouched when false is returned. The pattern admits a minus sign, so a negative
// figure reaches the caller.
bool cpuFigure(HWND window, long& percent) {
  static const std::wregex line(L"^CPU usage: (-?[0-9]+)%$");
  const std::wstring text = labelStarting(window, L"CPU usage: ");
  std::wsmatch parts;
  if (!std::regex_match(text, parts, line)) return false;
  percent = std::stol(parts[1].str());
  return true;
}

std::wstring userSeparator() {
  wchar_t text[8] = {};
  const int length = GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, text, 8);
  // The returned length counts the terminator, so a comma comes back as 2 and one character is
  // kept.
  return length > 0 ? std::wstring(text, static_cast<std::size_t>(length - 1)) : L"?";
}

}  // namespace e2e
