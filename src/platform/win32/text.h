// Our texts are UTF-8; the system's wide calls take UTF-16.
#pragma once

#include <string>

namespace win32 {

std::wstring toWide(const std::string& utf8);
std::string toUtf8(const std::wstring& wide);
// Characters, not code units: a surrogate pair counts once.
int characterCount(const std::wstring& wide);

}  // namespace win32
