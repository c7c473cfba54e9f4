// The machine's restart: the shutdown privilege enabled in the process token, then ExitWindowsEx,
// each refusal an error with the system's reason.
#pragma once

#include <windows.h>

#include <cstdint>

namespace win32 {

// The two system steps, apart so that tests can check the sequence without ending the session.
class RestartCalls {
 public:
  virtual ~RestartCalls() = default;
  // Enables SE_SHUTDOWN_NAME in the process token: ERROR_SUCCESS, or the system's error code
  // (ERROR_NOT_ALL_ASSIGNED when the token does not hold the privilege at all).
  virtual DWORD enableShutdownPrivilege() = 0;
  // ExitWindowsEx: ERROR_SUCCESS, or the system's error code.
  virtual DWORD exitWindows(UINT flags, DWORD reason) = 0;
};

class SystemRestartCalls : public RestartCalls {
 public:
  DWORD enableShutdownPrivilege() override;
  DWORD exitWindows(UINT flags, DWORD reason) override;
};

// Without the privilege ExitWindowsEx always fails for a desktop program, so it comes first.
// Throws std::runtime_error with the system's reason when either step is refused.
void requestRestart(RestartCalls& calls, std::uint32_t flags, std::uint32_t reason);

}  // namespace win32
