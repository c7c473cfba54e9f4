// Links through xdg-open, restart through logind on the system bus. The show command has no
// meaning here and the restart flags none beyond a reboot.
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QProcess>
#include <stdexcept>

#include "platform/linux/shell.h"

namespace linuxqt {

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

void LinuxShell::restartMachine(std::uint32_t /*flags*/, std::uint32_t /*reason*/) {
  QDBusConnection bus = QDBusConnection::systemBus();
  if (!bus.isConnected()) {
    throw std::runtime_error("cannot restart: no system bus (" +
                             bus.lastError().message().toStdString() + ")");
  }
  QDBusInterface manager("org.freedesktop.login1", "/org/freedesktop/login1",
                         "org.freedesktop.login1.Manager", bus);
  const QDBusReply<QString> can = manager.call("CanReboot");
  if (!can.isValid()) {
    throw std::runtime_error("cannot restart: logind does not answer (" +
                             can.error().message().toStdString() + ")");
  }
  if (can.value() != "yes" && can.value() != "challenge") {
    throw std::runtime_error("cannot restart: the system refuses (" + can.value().toStdString() +
                             ")");
  }
  // Interactive: logind may ask for a password through the desktop's agent.
  const QDBusReply<void> done = manager.call("Reboot", true);
  if (!done.isValid()) {
    throw std::runtime_error("cannot restart: " + done.error().message().toStdString());
  }
}

}  // namespace linuxqt
