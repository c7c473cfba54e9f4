// The StatusNotifierWatcher's answer, asked as Qt asks it when it makes its first tray icon, and
// its signals.
#include "platform/linux/status_notifier.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QGuiApplication>
#include <QString>
#include <utility>

namespace linuxqt {

namespace {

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
  return QGuiApplication::platformName().startsWith(QStringLiteral("wayland"));
}

StatusNotifierHostWatch::StatusNotifierHostWatch(std::function<void()> hostRegistered)
    : watcher_(kWatcherService, QDBusConnection::sessionBus(),
               QDBusServiceWatcher::WatchForRegistration),
      hostRegistered_(std::move(hostRegistered)) {
  connect(&watcher_, &QDBusServiceWatcher::serviceRegistered, this,
          &StatusNotifierHostWatch::check);
  QDBusConnection::sessionBus().connect(kWatcherService, kWatcherPath, kWatcherService,
                                        QStringLiteral("StatusNotifierHostRegistered"), this,
                                        SLOT(check()));
}

void StatusNotifierHostWatch::check() {
  if (statusNotifierHostRegistered()) hostRegistered_();
}

}  // namespace linuxqt
