// A stand-in for logind's restart calls on the test's own system bus, for the end-to-end checks:
//   logind_stand_in RECORD grant   CanReboot answers "yes", Reboot is granted
//   logind_stand_in RECORD no      CanReboot answers "no"
//   logind_stand_in RECORD deny    CanReboot answers "yes", Reboot answers an access error
//   logind_stand_in RECORD hold    CanReboot answers "yes", Reboot is left unanswered, as while
//                                  the user is asked for a password
// Each call is appended to RECORD as one line ("CanReboot", "Reboot true interactive"); runs
// until killed. DBUS_SYSTEM_BUS_ADDRESS names the bus: without it, or naming the machine's bus
// under /run/dbus, the stand-in does not start.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QFile>

#include <cstdio>
#include <cstdlib>

namespace {

const QString kService = QStringLiteral("org.freedesktop.login1");
const QString kPath = QStringLiteral("/org/freedesktop/login1");
const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");
// The reason a refused Reboot gives, for the error box to show.
const QString kRefusal = QStringLiteral("restarting is not allowed in this test");

class Manager : public QDBusVirtualObject {
 public:
  Manager(QString record, QString mode) : record_(std::move(record)), mode_(std::move(mode)) {}

  QString introspect(const QString&) const override {
    return QStringLiteral(
        "<interface name=\"org.freedesktop.login1.Manager\">"
        "<method name=\"CanReboot\"><arg type=\"s\" direction=\"out\"/></method>"
        "<method name=\"Reboot\"><arg type=\"b\" direction=\"in\"/></method>"
        "</interface>");
  }

  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    if (message.interface() != kManager) return false;
    QDBusMessage reply;
    if (message.member() == QLatin1String("CanReboot") && message.arguments().isEmpty()) {
      note(QStringLiteral("CanReboot"));
      reply = message.createReply(mode_ == QLatin1String("no") ? QStringLiteral("no")
                                                               : QStringLiteral("yes"));
    } else if (message.member() == QLatin1String("Reboot") && message.arguments().size() == 1 &&
               message.signature() == QLatin1String("b")) {
      note(QStringLiteral("Reboot ") +
           (message.arguments()[0].toBool() ? QStringLiteral("true") : QStringLiteral("false")) +
           (message.isInteractiveAuthorizationAllowed() ? QStringLiteral(" interactive")
                                                        : QString()));
      if (mode_ == QLatin1String("hold")) {
        // Answered by no one: the bus tells the caller once the stand-in has gone.
        message.setDelayedReply(true);
        return true;
      }
      reply = mode_ == QLatin1String("deny")
                  ? message.createErrorReply(
                        QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"), kRefusal)
                  : message.createReply();
    } else {
      return false;
    }
    return connection.send(reply);
  }

 private:
  void note(const QString& line) const {
    QFile file(record_);
    if (file.open(QIODevice::Append | QIODevice::Text)) file.write((line + '\n').toUtf8());
  }

  QString record_;
  QString mode_;
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  const QStringList modes = {QStringLiteral("grant"), QStringLiteral("no"), QStringLiteral("deny"),
                             QStringLiteral("hold")};
  if (args.size() != 3 || !modes.contains(args[2])) {
    std::fprintf(stderr, "usage: logind_stand_in RECORD grant | no | deny | hold\n");
    return 2;
  }
  // The machine's own system bus is never served, whatever the environment says.
  const char* address = std::getenv("DBUS_SYSTEM_BUS_ADDRESS");
  if (address == nullptr || *address == '\0' ||
      QString::fromLocal8Bit(address).contains(QLatin1String("/run/dbus/"))) {
    std::fprintf(stderr, "logind_stand_in: DBUS_SYSTEM_BUS_ADDRESS names no bus of the test\n");
    return 2;
  }
  QDBusConnection bus =
      QDBusConnection::connectToBus(QString::fromLocal8Bit(address), QStringLiteral("test-system"));
  Manager manager(args[1], args[2]);
  if (!bus.isConnected() || !bus.registerVirtualObject(kPath, &manager) ||
      !bus.registerService(kService)) {
    std::fprintf(stderr, "logind_stand_in: cannot serve on the bus\n");
    return 1;
  }
  return app.exec();
}
