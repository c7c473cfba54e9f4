// The menu commands of no other subsystem: show the window, optimise, restart the machine, exit.
#include <stdexcept>

#include "ui/main_form.h"

namespace {

// Reboot, and restart the programs registered for it; no reason code.
constexpr std::uint32_t kRebootAndRestartApps = 0x42;
constexpr std::uint32_t kNoReason = 0;

}  // namespace

void TForm1::AgrandirClick(Component&) {
  // Hidden first, so that showing brings even a shown window to the front.
  hide();
  if (MonitoringEnabled == 1) show();
}

void TForm1::OptimiseClick(Component&) {
  OptimiserClick(Optimise);
}

void TForm1::RestartWindows1Click(Component&) {
  restartAfterConfirmation();
}

void TForm1::RWClick(Component&) {
  restartAfterConfirmation();
}

void TForm1::restartAfterConfirmation() {
  // One stray click in a menu must not end every program of the session.
  if (!application().confirm("Restart the computer now?")) return;
  toolkit::Application& asker = application();
  application().platform().shell().restartMachine(
      kRebootAndRestartApps, kNoReason,
      [&asker](const std::string& reason) { asker.showException(std::runtime_error(reason)); });
}

void TForm1::QuitClick(Component&) {
  close();
}

void TForm1::Exit1Click(Component&) {
  close();
}
