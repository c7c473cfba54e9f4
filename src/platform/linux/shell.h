// The shell: opening links, and the restart through restart.h.
#pragma once

#include <QObject>
#include <memory>

#include "platform/system.h"

namespace linuxqt {

// Errors (no opener, no system bus, a refusal) are std::runtime_error with the reason.
class LinuxShell : public platform::Shell {
 public:
  LinuxShell();
  ~LinuxShell() override;
  LinuxShell(const LinuxShell&) = delete;
  LinuxShell& operator=(const LinuxShell&) = delete;

  void openLink(const std::string& target, int showCommand) override;
  // Asks logind, without waiting: its answer may take as long as the user takes to authorise.
  void restartMachine(std::uint32_t flags, std::uint32_t reason, RestartRefused refused) override;

 private:
  // Holds the requests still waiting for logind's answer; they go with the shell.
  std::unique_ptr<QObject> waiting_;
};

}  // namespace linuxqt
