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

// Calls back when a StatusNotifierItem host registers on the session bus, or a watcher that has
// one appears. Made before asking whether one is there, so that none is missed in between.
class StatusNotifierHostWatch : public QObject {
  Q_OBJECT

 public:
  explicit StatusNotifierHostWatch(std::function<void()> hostRegistered);

 private slots:
  void check();

 private:
  QDBusServiceWatcher watcher_;
  std::function<void()> hostRegistered_;
};

}  // namespace linuxqt
