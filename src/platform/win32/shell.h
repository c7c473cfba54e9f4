// The shell: links opened with ShellExecute, the restart through restart.h.
#pragma once

#include "platform/system.h"

namespace win32 {

class Win32Shell : public platform::Shell {
 public:
  void openLink(const std::string& target, int showCommand) override;
  // Refusals come at once, as errors: Windows answers before ExitWindowsEx returns.
  void restartMachine(std::uint32_t flags, std::uint32_t reason, RestartRefused refused) override;
};

}  // namespace win32
