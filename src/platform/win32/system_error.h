// A failed system call as an exception that carries the system's own reason.
#pragma once

#include <windows.h>

#include <string>

namespace win32 {

// The system's text for an error code, in UTF-8, without the closing full stop and line break;
// "error N" when the system has none.
std::string systemReason(DWORD code);

// Throws std::runtime_error with "what: reason".
[[noreturn]] void throwSystemError(const std::string& what, DWORD code);

}  // namespace win32
