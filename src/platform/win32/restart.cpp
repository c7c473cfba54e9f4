// Restart on advapi32's token calls and user32's ExitWindowsEx.
#include "platform/win32/restart.h"

#include "platform/win32/handles.h"
#include "platform/win32/system_error.h"

namespace win32 {

// Asks Windows to restart in two steps, each giving back an error code. requestRestart runs them
// in order through the RestartCalls interface, stops at the first refusal and turns its code into
// an exception, so exitWindows is not reached unless the privilege was really enabled.
DWORD SystemRestartCalls::enableShutdownPrivilege() {
  HANDLE opened = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &opened)) {
    return GetLastError();
  }
  // Owned from here on, so that the early returns below close the token too.
  const UniqueHandle token(opened);
  TOKEN_PRIVILEGES privileges = {};
  privileges.PrivilegeCount = 1;
  privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
  // A privilege's LUID holds only until the system restarts, so it is looked up by name.
  if (!LookupPrivilegeValueW(nullptr, SE_SHUTDOWN_NAME, &privileges.Privileges[0].Luid)) {
    return GetLastError();
  }
  if (!AdjustTokenPrivileges(token.get(), FALSE, &privileges, 0, nullptr, nullptr)) {
    return GetLastError();
  }
  // Success is reported through the last error too: ERROR_NOT_ALL_ASSIGNED means nothing changed.
  return GetLastError();
}

DWORD SystemRestartCalls::exitWindows(UINT flags, DWORD reason) {
  return ExitWindowsEx(flags, reason) ? ERROR_SUCCESS : GetLastError();
}

void requestRestart(RestartCalls& calls, std::uint32_t flags, std::uint32_t reason) {
  const DWORD privilege = calls.enableShutdownPrivilege();
  if (privilege == ERROR_NOT_ALL_ASSIGNED) {
    throwSystemError("cannot restart: this user may not shut the system down", privilege);
  }
  if (privilege != ERROR_SUCCESS) throwSystemError("cannot restart", privilege);
  // Success means that the shutdown has begun, not finished: control returns to the caller
  // meanwhile.
  const DWORD restart = calls.exitWindows(flags, reason);
  if (restart != ERROR_SUCCESS) throwSystemError("cannot restart", restart);
}

}  // namespace win32
