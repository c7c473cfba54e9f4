// The shell: opening links and restarting the machine.
#pragma once

#include "platform/system.h"

namespace linuxqt {

// Errors (no opener, no system bus, a refusal) are std::runtime_error with the reason.
class LinuxShell : public platform::Shell {
 public:
  void openLink(const std::string& target, int showCommand) override;
  void restartMachine(std::uint32_t flags, std::uint32_t reason) override;
};

}  // namespace linuxqt
