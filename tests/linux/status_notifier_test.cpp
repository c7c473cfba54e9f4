// Whether a StatusNotifierItem host is there, asked of a watcher on a bus of the test's own: only
// a watcher that says it has a host counts, so that with none the program pops its own menu up.
#include "platform/linux/status_notifier.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <ostream>
#include <string>

#include "qt_test_application.h"

namespace {

struct WatcherCase {
  const char* name;
  const char* what;
  const char* served;  // session_stand_in's serve mode; empty: a watcher with a host
  bool hostRegistered;
};

void PrintTo(const WatcherCase& c, std::ostream* out) {
  *out << c.what;
}

class StatusNotifierWatcherOnTheBus : public testing::TestWithParam<WatcherCase> {
 protected:
  void TearDown() override {
    QDBusConnection::disconnectFromBus(QStringLiteral("watcher-test"));
    for (QProcess* process : {&standIn_, &daemon_}) {
      process->kill();
      process->waitForFinished();
    }
  }

  // A bus of the test's own with the stand-in serving on it; the connection to ask on.
  QDBusConnection serve(const char* mode) {
    daemon_.start(QStringLiteral("dbus-daemon"),
                  {QStringLiteral("--session"), QStringLiteral("--nofork"),
                   QStringLiteral("--print-address")});
    EXPECT_TRUE(daemon_.waitForReadyRead(10000)) << "dbus-daemon gave no address";
    const QString address = QString::fromUtf8(daemon_.readLine()).trimmed();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    standIn_.setProcessEnvironment(environment);
    QStringList arguments{QStringLiteral("serve")};
    if (*mode != '\0') arguments << QString::fromUtf8(mode);
    standIn_.start(QStringLiteral(TAVORIX_SESSION_STAND_IN), arguments);
    QDBusConnection bus = QDBusConnection::connectToBus(address, QStringLiteral("watcher-test"));
    // The stand-in takes the accessibility bus's name last, whatever else it serves.
    const QDeadlineTimer deadline(10000);
    while (bus.isConnected() &&
           !bus.interface()->isServiceRegistered(QStringLiteral("org.a11y.Bus")).value() &&
           !deadline.hasExpired()) {
      QThread::msleep(20);
    }
    EXPECT_TRUE(bus.interface()->isServiceRegistered(QStringLiteral("org.a11y.Bus")).value())
        << "the stand-in did not come";
    return bus;
  }

  QProcess daemon_;
  QProcess standIn_;
};

TEST_P(StatusNotifierWatcherOnTheBus, CountsAsAHostOnlyWhenItSaysItHasOne) {
  qtApplication();
  const QDBusConnection bus = serve(GetParam().served);
  EXPECT_EQ(linuxqt::statusNotifierHostRegistered(bus), GetParam().hostRegistered);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StatusNotifierWatcherOnTheBus,
    testing::Values(WatcherCase{"WithHost", "a watcher with a host", "", true},
                    WatcherCase{"NoHost", "a watcher with no host", "no-host", false},
                    WatcherCase{"NoWatcher", "no watcher", "no-watcher", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
