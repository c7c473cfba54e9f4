// A stand-in for the desktop's session services on the test's own bus, and a reader of what the
// program shows through them, for the end-to-end checks:
//   session_stand_in serve     a StatusNotifierWatcher with a host registered, so that Qt puts
//                              the tray icon on the bus, and the accessibility bus's address (this
//                              same bus), so that Qt exports the widgets; runs until killed
//   session_stand_in serve no-host
//                              the same with a watcher that has no host registered, as before a
//                              panel comes or after it went
//   session_stand_in serve no-watcher
//                              the accessibility bus alone: the tray icon stays an X11 one,
//                              whose menu the program itself opens
//   session_stand_in host gone | host back
//                              has the serving watcher's host unregister (as a panel that quits)
//                              or register again, each with the watcher's signal
//   session_stand_in watcher gone | watcher back
//                              has the serving watcher leave the bus, forgetting its items (as a
//                              panel that runs its own watcher quits), or a watcher with a host
//                              come onto it
//   session_stand_in tip       prints the tray item's tip; fails while there is no item
//   session_stand_in activate  presses the tray item as a host's left click does
//   session_stand_in texts     prints the accessible name of each of the program's objects
// DBUS_SESSION_BUS_ADDRESS names the bus.
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QStringList>
#include <QVariantMap>

#include <cstdio>
#include <cstdlib>
#include <set>

namespace {

const QString kWatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kWatcherPath = QStringLiteral("/StatusNotifierWatcher");
const QString kA11yService = QStringLiteral("org.a11y.Bus");
const QString kA11yPath = QStringLiteral("/org/a11y/bus");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kAccessible = QStringLiteral("org.a11y.atspi.Accessible");
const QString kRootPath = QStringLiteral("/org/a11y/atspi/accessible/root");
const QString kControlPath = QStringLiteral("/SessionStandIn");
const QString kControl = QStringLiteral("org.tavorix.SessionStandIn");
const QString kHostRegistered = QStringLiteral("IsStatusNotifierHostRegistered");
const QString kItems = QStringLiteral("RegisteredStatusNotifierItems");

// One object answering calls and property reads from tables; the rest gets an error.
class ServedObject : public QDBusVirtualObject {
 public:
  // The properties are keyed by interface, then by property name. The introspection text is fixed
  // and is not derived from them, so a property added to one has to be added to the other by hand.
  ServedObject(QString introspection, QMap<QString, QVariantMap> properties)
      : introspection_(std::move(introspection)), properties_(std::move(properties)) {}

  QString introspect(const QString&) const override { return introspection_; }

  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    const QList<QVariant> args = message.arguments();
    QDBusMessage reply;
    if (message.interface() == kProperties && message.member() == QLatin1String("Get") &&
        args.size() == 2) {
      const QVariantMap& table = properties_.value(args[0].toString());
      if (!table.contains(args[1].toString())) return false;
      reply = message.createReply(QVariant::fromValue(QDBusVariant(table[args[1].toString()])));
    } else if (message.interface() == kProperties && message.member() == QLatin1String("GetAll") &&
               args.size() == 1) {
      reply = message.createReply(properties_.value(args[0].toString()));
    } else if (message.member() == QLatin1String("RegisterStatusNotifierItem") && !args.empty()) {
      items_.append(args[0].toString());
      properties_[kWatcherService][kItems] = items_;
      reply = message.createReply();
    } else if (message.member() == QLatin1String("RegisterStatusNotifierHost")) {
      reply = message.createReply();
    } else if (message.member() == QLatin1String("GetAddress")) {
      reply = message.createReply(QString::fromLocal8Bit(std::getenv("DBUS_SESSION_BUS_ADDRESS")));
    } else {
      return false;
    }
    return connection.send(reply);
  }

  void set(const QString& interface, const QString& name, const QVariant& value) {
    properties_[interface][name] = value;
  }
  // A watcher that leaves the bus takes its list of items with it.
  void forgetItems() {
    items_.clear();
    properties_[kWatcherService][kItems] = items_;
  }

 private:
  QString introspection_;
  QMap<QString, QVariantMap> properties_;
  QStringList items_;
};

// Puts the Properties interface before an object's own ones, since handleMessage answers Get and
// GetAll itself.
QString node(const QString& interfaces) {
  return QStringLiteral(
             "<interface name=\"org.freedesktop.DBus.Properties\">"
             "<method name=\"Get\"><arg type=\"s\" direction=\"in\"/>"
             "<arg type=\"s\" direction=\"in\"/><arg type=\"v\" direction=\"out\"/>"
             "</method><method name=\"GetAll\"><arg type=\"s\" direction=\"in\"/>"
             "<arg type=\"a{sv}\" direction=\"out\"/></method></interface>") +
         interfaces;
}

enum class Watcher { WithHost, WithoutHost, None };

// Changes the watcher served while the stand-in runs, on a call from a command of its own.
class WatcherControl : public QDBusVirtualObject {
 public:
  explicit WatcherControl(ServedObject& watcher) : watcher_(watcher) {}

  QString introspect(const QString&) const override {
    return QStringLiteral(
        "<interface name=\"org.tavorix.SessionStandIn\">"
        "<method name=\"SetHostRegistered\"><arg type=\"b\" direction=\"in\"/></method>"
        "<method name=\"SetWatcherPresent\"><arg type=\"b\" direction=\"in\"/></method>"
        "</interface>");
  }

  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    const QList<QVariant> args = message.arguments();
    if (message.interface() != kControl || args.size() != 1) return false;
    QDBusConnection bus = connection;
    const bool on = args[0].toBool();
    bool done = false;
    if (message.member() == QLatin1String("SetHostRegistered") && present_) {
      // The property first: a program that reads it on the signal sees the new answer.
      watcher_.set(kWatcherService, kHostRegistered, on);
      done = bus.send(
          QDBusMessage::createSignal(kWatcherPath, kWatcherService,
                                     on ? QStringLiteral("StatusNotifierHostRegistered")
                                        : QStringLiteral("StatusNotifierHostUnregistered")));
    } else if (message.member() == QLatin1String("SetWatcherPresent") && on != present_) {
      done = on ? enter(bus, true) : leave(bus);
    } else {
      return false;
    }
    return bus.send(done ? message.createReply()
                         : message.createErrorReply(QDBusError::Failed,
                                                    QStringLiteral("the watcher did not change")));
  }

  bool enter(QDBusConnection& bus, bool hostRegistered) {
    watcher_.set(kWatcherService, kHostRegistered, hostRegistered);
    present_ =
        bus.registerVirtualObject(kWatcherPath, &watcher_) && bus.registerService(kWatcherService);
    return present_;
  }

 private:
  bool leave(QDBusConnection& bus) {
    watcher_.forgetItems();
    bus.unregisterObject(kWatcherPath);
    present_ = !bus.unregisterService(kWatcherService);
    return !present_;
  }

  ServedObject& watcher_;
  bool present_ = false;
};

int serve(QCoreApplication& app, Watcher served) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  ServedObject watcher(
      node(QStringLiteral(
          "<interface name=\"org.kde.StatusNotifierWatcher\">"
          "<method name=\"RegisterStatusNotifierItem\"><arg type=\"s\" direction=\"in\"/></method>"
          "<method name=\"RegisterStatusNotifierHost\"><arg type=\"s\" direction=\"in\"/></method>"
          "<property name=\"RegisteredStatusNotifierItems\" type=\"as\" access=\"read\"/>"
          "<property name=\"IsStatusNotifierHostRegistered\" type=\"b\" access=\"read\"/>"
          "<property name=\"ProtocolVersion\" type=\"i\" access=\"read\"/>"
          "</interface>")),
      {{kWatcherService,
        {{kItems, QStringList()},
         {kHostRegistered, served == Watcher::WithHost},
         {QStringLiteral("ProtocolVersion"), 0}}}});
  ServedObject a11y(
      node(QStringLiteral("<interface name=\"org.a11y.Bus\"><method "
                          "name=\"GetAddress\"><arg type=\"s\" direction=\"out\"/>"
                          "</method></interface><interface name=\"org.a11y.Status\">"
                          "<property name=\"IsEnabled\" type=\"b\" access=\"read\"/>"
                          "<property name=\"ScreenReaderEnabled\" type=\"b\" "
                          "access=\"read\"/></interface>")),
      {{QStringLiteral("org.a11y.Status"),
        {{QStringLiteral("IsEnabled"), true}, {QStringLiteral("ScreenReaderEnabled"), true}}}});
  WatcherControl control(watcher);
  const bool watching = served == Watcher::None || control.enter(bus, served == Watcher::WithHost);
  if (!watching || !bus.registerVirtualObject(kControlPath, &control) ||
      !bus.registerVirtualObject(kA11yPath, &a11y) || !bus.registerService(kA11yService)) {
    std::fprintf(stderr, "session_stand_in: cannot serve on the bus\n");
    return 1;
  }
  return app.exec();
}

// Reads one property, waiting two seconds at most. An error, a timeout or an empty reply gives an
// invalid variant, which the callers' conversions turn into an empty string or list.
QVariant property(const QString& service, const QString& path, const QString& interface,
                  const QString& name) {
  QDBusMessage call = QDBusMessage::createMethodCall(service, path, kProperties, "Get");
  call << interface << name;
  const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 2000);
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
  // The reply wraps the value in a D-Bus variant, which is taken off here.
  return reply.arguments()[0].value<QDBusVariant>().variant();
}

// The service of the item registered last; empty while there is none.
QString trayItem() {
  // Without a watcher the read fails and the list is empty, so a missing watcher and a missing
  // item look the same to the callers.
  const QStringList items = property(kWatcherService, kWatcherPath, kWatcherService,
                                     QStringLiteral("RegisteredStatusNotifierItems"))
                                .toStringList();
  return items.isEmpty() ? QString() : items.last();
}

// Has the serving stand-in change its watcher: METHOD with ON.
int control(const char* method, bool on) {
  QDBusMessage call = QDBusMessage::createMethodCall(kA11yService, kControlPath, kControl,
                                                     QString::fromLatin1(method));
  call << on;
  const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 2000);
  if (reply.type() == QDBusMessage::ReplyMessage) return 0;
  std::fprintf(stderr, "session_stand_in: %s\n", reply.errorMessage().toUtf8().constData());
  return 1;
}

int activate() {
  const QString item = trayItem();
  if (item.isEmpty()) return 1;
  QDBusMessage call =
      QDBusMessage::createMethodCall(item, QStringLiteral("/StatusNotifierItem"),
                                     QStringLiteral("org.kde.StatusNotifierItem"), "Activate");
  // Activate takes a screen position, x and y.
  call << 0 << 0;
  const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 2000);
  // Success means that the item answered the call; what the program then shows has to be checked
  // by other means.
  return reply.type() == QDBusMessage::ReplyMessage ? 0 : 1;
}

int tip() {
  const QString item = trayItem();
  if (item.isEmpty()) return 1;
  // (icon name, icon pixmaps, title, text): the title is the tip.
  const QVariant value =
      property(item, QStringLiteral("/StatusNotifierItem"),
               QStringLiteral("org.kde.StatusNotifierItem"), QStringLiteral("ToolTip"));
  // Qt has no ready type for this structure and leaves it as an undecoded argument. An invalid
  // variant from a failed read ends here as well.
  if (!value.canConvert<QDBusArgument>()) return 1;
  const QDBusArgument argument = value.value<QDBusArgument>();
  QString iconName, title, text;
  // The argument is a stream: the fields have to be taken in the order of the signature, with each
  // begin matched by its end.
  argument.beginStructure();
  argument >> iconName;
  argument.beginArray();
  // The pixmaps are read just to get past them, as the title comes after the array.
  while (!argument.atEnd()) {
    int width = 0, height = 0;
    QByteArray pixels;
    argument.beginStructure();
    argument >> width >> height >> pixels;
    argument.endStructure();
  }
  argument.endArray();
  argument >> title >> text;
  argument.endStructure();
  std::printf("%s\n", title.toUtf8().constData());
  return 0;
}

// The (service, path) pairs of an object's children; false when the object does not answer.
bool children(const QString& service, const QString& path, QList<QPair<QString, QString>>& found) {
  const QDBusMessage call =
      QDBusMessage::createMethodCall(service, path, kAccessible, QStringLiteral("GetChildren"));
  // Objects are asked one at a time, each with its own two-second limit.
  const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 2000);
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return false;
  const QDBusArgument argument = reply.arguments()[0].value<QDBusArgument>();
  argument.beginArray();
  while (!argument.atEnd()) {
    QString childService;
    QDBusObjectPath childPath;
    argument.beginStructure();
    argument >> childService >> childPath;
    argument.endStructure();
    // Appends without clearing, so callers pass an empty list.
    found.append({childService, childPath.path()});
  }
  argument.endArray();
  return true;
}

// Walks the tree depth first and prints a parent's name before its children's, one name a line.
void printNames(const QString& service, const QString& path, std::set<QString>& seen, int depth) {
  // Two guards against a tree that does not end: a path already in seen is not visited again, and
  // nothing below depth 20 is, with the root at 0. The depth is tested first, so a path met too
  // deep is not marked as seen.
  if (depth > 20 || !seen.insert(path).second) return;
  const QString name = property(service, path, kAccessible, QStringLiteral("Name")).toString();
  // An object without a name prints nothing, but its children are still visited.
  if (!name.isEmpty()) std::printf("%s\n", name.toUtf8().constData());
  QList<QPair<QString, QString>> found;
  if (!children(service, path, found)) return;
  for (const auto& [childService, childPath] : found) {
    // An empty service in a child's reference is taken to mean the parent's own.
    printNames(childService.isEmpty() ? service : childService, childPath, seen, depth + 1);
  }
}

int texts() {
  // The program's accessibility connection is the one name on the bus that has a root object.
  const QStringList names =
      QDBusConnection::sessionBus().interface()->registeredServiceNames().value();
  const QString self = QDBusConnection::sessionBus().baseService();
  for (const QString& name : names) {
    // Unique names start with a colon, one for each connection; the well-known names would only
    // lead to the same connections again. This process's own connection is passed over too.
    if (!name.startsWith(QLatin1Char(':')) || name == self) continue;
    QList<QPair<QString, QString>> found;
    // A root that answers but has no children is passed over like a connection without one, and
    // the search goes on.
    if (!children(name, kRootPath, found) || found.isEmpty()) continue;
    std::set<QString> seen;
    printNames(name, kRootPath, seen, 0);
    // The first connection with a filled root settles it, so the test's bus should carry one
    // accessible program at a time.
    return 0;
  }
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QString what = argc >= 2 ? QString::fromLocal8Bit(argv[1]) : QString();
  if (!QDBusConnection::sessionBus().isConnected()) {
    std::fprintf(stderr, "session_stand_in: no bus at DBUS_SESSION_BUS_ADDRESS\n");
    return 1;
  }
  if (what == QLatin1String("serve") && argc == 2) return serve(app, Watcher::WithHost);
  if (what == QLatin1String("serve") && argc == 3 && QLatin1String(argv[2]) == "no-host") {
    return serve(app, Watcher::WithoutHost);
  }
  if (what == QLatin1String("serve") && argc == 3 && QLatin1String(argv[2]) == "no-watcher") {
    return serve(app, Watcher::None);
  }
  const QString change = argc == 3 ? QString::fromLocal8Bit(argv[2]) : QString();
  if (change == QLatin1String("gone") || change == QLatin1String("back")) {
    const bool on = change == QLatin1String("back");
    if (what == QLatin1String("host")) return control("SetHostRegistered", on);
    if (what == QLatin1String("watcher")) return control("SetWatcherPresent", on);
  }
  if (what == QLatin1String("tip")) return tip();
  if (what == QLatin1String("texts")) return texts();
  if (what == QLatin1String("activate")) return activate();
  std::fprintf(stderr,
               "usage: session_stand_in serve [no-host | no-watcher] | host gone | host back | "
               "watcher gone | watcher back | tip | activate | texts\n");
  return 2;
}
