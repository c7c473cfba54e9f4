// The figures the form shows, read from its labels and held against the system's own.
#pragma once

#include <windows.h>

#include <string>

namespace e2e {

// The line "Free Physical Memory: F / T Mo"; empty while there is none.
std::wstring memoryLine(HWND window);
bool isMemoryLine(const std::wstring& text);
// Both figures of the memory line printed with the separator, the total being the system's.
bool isGroupedAs(const std::wstring& text, const std::wstring& separator);
// The free figure of the memory line against the system's figures of the second it was taken
// in, read every 0.1 s; tried a few times, as other programs move it meanwhile.
bool freeFigureMatches(HWND window);
// "Tavorix = N Mo", as the title and the tray tip read between passes.
bool isFreeFigureText(const std::wstring& text);
// The CPU line's figure; false while the line shows none.
bool cpuFigure(HWND window, long& percent);

// The user's digit grouping symbol, as the regional settings give it.
std::wstring userSeparator();

}  // namespace e2e
