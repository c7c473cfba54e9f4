// Whether a StatusNotifierItem host is there, asked of a watcher on a bus of the test's own: only
// a watcher that says it has a host counts, so that with none the program pops its own menu up;
// and every way a host comes or goes is told, so that the tray can say when none is left.
#include "platform/linux/status_notifier.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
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

// A bus of the test's own, with the session stand-in serving a watcher on it.
class WatcherBus : public testing::Test {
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
    environment_ = environment;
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

  // Has the serving stand-in's host or watcher go or come back; true when it did.
  bool tell(const char* what, const char* change) {
    QProcess command;
    command.setProcessEnvironment(environment_);
    command.start(QStringLiteral(TAVORIX_SESSION_STAND_IN),
                  {QString::fromUtf8(what), QString::fromUtf8(change)});
    return command.waitForFinished(10000) && command.exitStatus() == QProcess::NormalExit &&
           command.exitCode() == 0;
  }

  QProcess daemon_;
  QProcess standIn_;
  QProcessEnvironment environment_;
};

class StatusNotifierWatcherOnTheBus : public WatcherBus,
                                      public testing::WithParamInterface<WatcherCase> {};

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

// A host or the watcher itself coming or going, and what the watcher answers afterwards.
struct ChangeCase {
  const char* name;
  const char* served;  // session_stand_in's serve mode; empty: a watcher with a host
  const char* what;    // "host" or "watcher"
  const char* change;  // "gone" or "back"
  bool hostRegistered;
};

void PrintTo(const ChangeCase& c, std::ostream* out) {
  *out << c.what << " " << c.change;
}

class StatusNotifierHostWatchOnTheBus : public WatcherBus,
                                        public testing::WithParamInterface<ChangeCase> {};

TEST_P(StatusNotifierHostWatchOnTheBus, CallsBackWhenAHostComesOrGoes) {
  qtApplication();
  const QDBusConnection bus = serve(GetParam().served);
  int calls = 0;
  const linuxqt::StatusNotifierHostWatch watch([&calls] { ++calls; }, bus);
  // A call answered after the watch's match rules: the bus has them before anything changes.
  ASSERT_TRUE(bus.interface()->isServiceRegistered(QStringLiteral("org.a11y.Bus")).value());
  ASSERT_TRUE(tell(GetParam().what, GetParam().change)) << "the stand-in did not change";
  const QDeadlineTimer deadline(10000);
  while (calls == 0 && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  EXPECT_GE(calls, 1) << "no call back";
  EXPECT_EQ(linuxqt::statusNotifierHostRegistered(bus), GetParam().hostRegistered);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StatusNotifierHostWatchOnTheBus,
    testing::Values(ChangeCase{"HostUnregisters", "", "host", "gone", false},
                    ChangeCase{"HostRegisters", "no-host", "host", "back", true},
                    ChangeCase{"WatcherLeavesTheBus", "", "watcher", "gone", false},
                    ChangeCase{"WatcherWithAHostComes", "no-watcher", "watcher", "back", true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
