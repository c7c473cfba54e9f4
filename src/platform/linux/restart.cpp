// Restart through logind on the system bus: asked whether it may, then asked to, without waiting
// for either answer. The restart flags have no meaning here beyond a reboot.
#include "platform/linux/restart.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <functional>
#include <limits>
#include <stdexcept>

namespace linuxqt {

namespace {

// libdbus's "no time-out": the user may take as long as they like over a password prompt.
constexpr int kNoTimeout = std::numeric_limits<int>::max();

QDBusMessage managerCall(const char* method) {
  return QDBusMessage::createMethodCall("org.freedesktop.login1", "/org/freedesktop/login1",
                                        "org.freedesktop.login1.Manager", method);
}

// Runs `answered` from the event loop once the reply or the error has come.
void whenAnswered(QObject* holder, const QDBusPendingCall& call,
                  std::function<void(const QDBusMessage&)> answered) {
  auto* watcher = new QDBusPendingCallWatcher(call, holder);
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                   [answered = std::move(answered)](QDBusPendingCallWatcher* done) {
                     done->deleteLater();
                     answered(done->reply());
                   });
}

std::string reasonOf(const QDBusMessage& error) {
  const QString text = error.errorMessage().isEmpty() ? error.errorName() : error.errorMessage();
  return text.toStdString();
}

// Interactive: logind may ask for a password through the desktop's agent, for as long as it takes.
void reboot(QDBusConnection bus, QObject* holder, const platform::Shell::RestartRefused& refused) {
  QDBusMessage request = managerCall("Reboot");
  request << true;
  request.setInteractiveAuthorizationAllowed(true);
  whenAnswered(holder, bus.asyncCall(request, kNoTimeout), [refused](const QDBusMessage& done) {
    if (done.type() != QDBusMessage::ReplyMessage) refused("cannot restart: " + reasonOf(done));
  });
}

}  // namespace

void requestRestart(QObject& waiting, platform::Shell::RestartRefused refused) {
  QDBusConnection bus = QDBusConnection::systemBus();
  if (!bus.isConnected()) {
    throw std::runtime_error("cannot restart: no system bus (" +
                             bus.lastError().message().toStdString() + ")");
  }
  QObject* holder = &waiting;
  whenAnswered(holder, bus.asyncCall(managerCall("CanReboot")),
               [bus, holder, refused](const QDBusMessage& can) {
                 if (can.type() != QDBusMessage::ReplyMessage) {
                   refused("cannot restart: logind does not answer (" + reasonOf(can) + ")");
                 } else if (const QString answer = can.arguments().value(0).toString();
                            answer != "yes" && answer != "challenge") {
                   refused("cannot restart: the system refuses (" + answer.toStdString() + ")");
                 } else {
                   reboot(bus, holder, refused);
                 }
               });
}

}  // namespace linuxqt
