// The clipboard's text, read the one way the system allows: opened, locked, unlocked, closed.
#pragma once

#include <windows.h>

#include <string>

namespace win32 {

// The clipboard's Unicode text; empty when it holds none or cannot be opened.
std::wstring clipboardText(HWND owner);

}  // namespace win32
