// What the session bus says of StatusNotifierItem hosts.
#pragma once

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QObject>
#include <functional>

namespace linuxqt {

// Whether the session bus's StatusNotifierWatcher has a host registered: Qt then shows its tray
// icons there, menus included, rather than dock them by XEmbed. False without a session bus, and
// with a watcher that has no host. Does not throw.
bool statusNotifierHostRegistered(const QDBusConnection& bus = QDBusConnection::sessionBus());

// Whether a StatusNotifierItem host is the only tray there can be: Wayland has no XEmbed.
bool onlyStatusNotifierHosts();

// Calls back whenever a StatusNotifierItem host may have come or gone: the watcher's signals of
// a host registered or unregistered, and the watcher itself coming onto the bus or leaving it
// (a panel that runs its own watcher takes it along when it quits). The callback asks
// statusNotifierHostRegistered for the answer. Made before asking whether a host is there, so
// that no change is missed in between. Does not throw.
class StatusNotifierHostWatch : public QObject {
  Q_OBJECT

 public:
  explicit StatusNotifierHostWatch(std::function<void()> changed,
                                   const QDBusConnection& bus = QDBusConnection::sessionBus());

 private slots:
  void report();

 private:
  QDBusServiceWatcher watcher_;
  std::function<void()> changed_;
};

}  // namespace linuxqt
