// The StatusNotifierWatcher's answer, asked as Qt asks it when it makes its first tray icon, and
// its signals and presence on the bus.
#include "platform/linux/status_notifier.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QGuiApplication>
#include <QString>
#include <utility>

namespace linuxqt {

namespace {

// Serves as bus name and, in the property read and the signal connection below, as interface name
// too.
const QString kWatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kWatcherPath = QStringLiteral("/StatusNotifierWatcher");

}  // namespace

bool statusNotifierHostRegistered(const QDBusConnection& bus) {
  if (!bus.isConnected() || bus.interface() == nullptr) return false;
  if (!bus.interface()->isServiceRegistered(kWatcherService)) return false;
  // A watcher runs without a host until a panel or bar registers one, and after it has gone.
  QDBusInterface watcher(kWatcherService, kWatcherPath, kWatcherService, bus);
  return watcher.property("IsStatusNotifierHostRegistered").toBool();
}

bool onlyStatusNotifierHosts() {
  // A prefix test, so that "wayland-egl" counts as well as "wayland".
  return QGuiApplication::platformName().startsWith(QStringLiteral("wayland"));
}

StatusNotifierHostWatch::StatusNotifierHostWatch(std::function<void()> changed,
                                                 const QDBusConnection& bus)
    : watcher_(kWatcherService, bus, QDBusServiceWatcher::WatchForOwnerChange),
      changed_(std::move(changed)) {
  // Coming, going, or handed to another process.
  connect(&watcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
          &StatusNotifierHostWatch::report);
  // The watcher's IsStatusNotifierHostRegistered is true while at least one host that registered
  // with it is running; it signals a host registering, and one unregistering, with no arguments.
  QDBusConnection connection = bus;
  for (const char* signal : {"StatusNotifierHostRegistered", "StatusNotifierHostUnregistered"}) {
    connection.connect(kWatcherService, kWatcherPath, kWatcherService, QString::fromLatin1(signal),
                       this, SLOT(report()));
  }
}

void StatusNotifierHostWatch::report() {
  changed_();
}

}  // namespace linuxqt
