// Links through xdg-open, restart through restart.h. The show command has no meaning here.
#include "platform/linux/shell.h"

#include <QProcess>
#include <stdexcept>
#include <utility>

#include "platform/linux/restart.h"

namespace linuxqt {

LinuxShell::LinuxShell() : waiting_(std::make_unique<QObject>()) {}

LinuxShell::~LinuxShell() = default;

void LinuxShell::restartMachine(std::uint32_t /*flags*/, std::uint32_t /*reason*/,
                                RestartRefused refused) {
  requestRestart(*waiting_, std::move(refused));
}

void LinuxShell::openLink(const std::string& target, int /*showCommand*/) {
  // No shell in between, so the link is one argument whatever it holds.
  auto* opener = new QProcess;
  opener->setProgram("xdg-open");
  opener->setArguments({QString::fromUtf8(target)});
  opener->setStandardInputFile(QProcess::nullDevice());
  QObject::connect(opener, &QProcess::finished, opener, &QObject::deleteLater);
  opener->start();
  if (!opener->waitForStarted(5000)) {
    const QString reason = opener->errorString();
    delete opener;
    throw std::runtime_error("cannot open " + target + ": xdg-open could not be started (" +
                             reason.toStdString() + ")");
  }
}

}  // namespace linuxqt
