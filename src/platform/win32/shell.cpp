// Shell calls on shell32 and user32; a call that fails throws the system's reason.
#include "platform/win32/shell.h"

#include <windows.h>

#include <shellapi.h>

#include "platform/win32/restart.h"
#include "platform/win32/system_error.h"

namespace win32 {

void Win32Shell::openLink(const std::string& target, int showCommand) {
  SetLastError(ERROR_SUCCESS);
  const auto result = reinterpret_cast<INT_PTR>(
      ShellExecuteA(GetDesktopWindow(), "open", target.c_str(), nullptr, nullptr, showCommand));
  if (result > 32) return;
  // Results up to 32 are error codes; the shell's own ones (26 to 32) mean nothing to
  // FormatMessage, but the shell sets the thread's last error too.
  const DWORD lastError = GetLastError();
  throwSystemError("cannot open " + target,
                   lastError != ERROR_SUCCESS ? lastError : static_cast<DWORD>(result));
}

void Win32Shell::restartMachine(std::uint32_t flags, std::uint32_t reason, RestartRefused) {
  SystemRestartCalls calls;
  requestRestart(calls, flags, reason);
}

}  // namespace win32
