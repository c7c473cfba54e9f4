// Tray icons keyed by window and id like the shell's; Qt docks them when a tray host appears,
// so a re-created notification area needs no report. On a StatusNotifierItem host an icon carries
// its menu, which the host draws. On Wayland the icons wait for a host. Some desktops have no
// notification area at all: a while after the first icon, its window is shown rather than left
// hidden for good, and told when a host docks the icon later. A host that goes later, XEmbed or
// StatusNotifierItem, has the windows shown in the same way. Balloon tips are left out.
#include "platform/linux/tray.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <stdexcept>

#include "platform/linux/appearance.h"
#include "platform/linux/menu.h"
#include "platform/linux/status_notifier.h"
#include "platform/linux/windowing.h"

namespace linuxqt {

namespace {

class IconMenuPeer : public platform::MenuPeer {
 public:
  IconMenuPeer(LinuxTray& tray, LinuxTray::Key key, std::unique_ptr<platform::MenuPeer> menu)
      : tray_(tray), key_(key), menu_(std::move(menu)) {}
  ~IconMenuPeer() override { tray_.forgetMenu(key_); }

  void updateItem(const platform::MenuItemSpec& item) override { menu_->updateItem(item); }
  void popup(platform::Point) override {
    throw std::logic_error("linux tray: the host opens the icon's menu");
  }

 private:
  LinuxTray& tray_;
  LinuxTray::Key key_;
  std::unique_ptr<platform::MenuPeer> menu_;
};

}  // namespace

void LinuxTray::DeleteLater::operator()(QSystemTrayIcon* icon) const {
  icon->hide();
  icon->deleteLater();
}

std::uint32_t mouseMessageFor(QSystemTrayIcon::ActivationReason reason) {
  switch (reason) {
    case QSystemTrayIcon::Trigger:
      return platform::kTrayLeftButtonDown;
    case QSystemTrayIcon::DoubleClick:
      return platform::kTrayLeftButtonDoubleClick;
    case QSystemTrayIcon::Context:
      return platform::kTrayRightButtonDown;
    case QSystemTrayIcon::MiddleClick:
      return platform::kTrayMiddleButtonDown;
    case QSystemTrayIcon::Unknown:
      break;
  }
  return 0;
}

LinuxTray::LinuxTray(LinuxWindowing& windowing, std::chrono::milliseconds hostWait)
    : windowing_(windowing),
      area_(
          [this](platform::NativeHandle window) {
            return windowing_.formListener(window) != nullptr;
          },
          [this](platform::TrayOp op, const platform::TrayIconRecord& sent) {
            return send(op, sent);
          }) {
  hostWait_.setSingleShot(true);
  hostWait_.setInterval(hostWait);
  QObject::connect(&hostWait_, &QTimer::timeout, [this] { checkHost(); });
  dockWatch_.setInterval(kDockCheck);
  QObject::connect(&dockWatch_, &QTimer::timeout, [this] { checkDocked(); });
}

bool LinuxTray::hostPresent() {
  // Icons still waiting for a host have none; made ones ask Qt, which asks the watcher each time
  // when they are on the bus.
  return !iconsWaitForHost_ && QSystemTrayIcon::isSystemTrayAvailable();
}

void LinuxTray::hostChanged() {
  QMetaObject::invokeMethod(
      &hostWait_, [this] { recheckHost(); }, Qt::QueuedConnection);
}

void LinuxTray::recheckHost() {
  if (iconsWaitForHost_) {
    if (!statusNotifierHostRegistered()) return;
    makeWaitingIcons();
  }
  if (dockWatch_.isActive()) {
    checkDocked();
  } else if (!hostWait_.isActive()) {
    // A host that goes during the first wait is judged when the wait is over.
    checkHost();
  }
}

void LinuxTray::checkHost() {
  if (table_.icons().empty()) return;
  if (hostPresent()) {
    watchHost();
    return;
  }
  // Told already, and waiting for a host to dock the icons.
  if (dockWatch_.isActive()) return;
  std::fprintf(stderr, "tavorix: no notification area to show the icon in; showing the window\n");
  // Qt docks the icons by itself once a host comes; the windows are told when it has.
  dockWatch_.start();
  tellWindows(&platform::FormListener::nativeTrayMissing);
}

void LinuxTray::checkDocked() {
  if (table_.icons().empty()) {
    dockWatch_.stop();
    return;
  }
  if (!hostPresent()) return;
  dockWatch_.stop();
  watchHost();
  tellWindows(&platform::FormListener::nativeTrayDocked);
}

void LinuxTray::watchHost() {
  // Called before Qt has read the event: Qt is asked once it has.
  if (!xembedHost_) xembedHost_ = std::make_unique<XEmbedHostWatch>([this] { hostChanged(); });
  // A host on the session bus holds no X selection: nothing is watched then.
  xembedHost_->watchOwner();
}

void LinuxTray::tellWindows(void (platform::FormListener::*report)()) {
  std::set<platform::NativeHandle> windows;
  for (const auto& [key, shown] : table_.icons()) windows.insert(key.first);
  for (platform::NativeHandle window : windows) {
    // Each call may delete icons, or the window itself.
    if (platform::FormListener* form = windowing_.formListener(window)) (form->*report)();
  }
}

bool LinuxTray::notify(platform::TrayOp op, const platform::TrayIconRecord& record) {
  return area_.notify(op, record);
}

bool LinuxTray::send(platform::TrayOp op, const platform::TrayIconRecord& sent) {
  if (!table_.notifyAsShell(op, sent, windowing_.icon(sent.hIcon) != nullptr)) return false;
  const Key key = platform::common::trayIconKey(sent);
  const platform::TrayIconRecord* shown = table_.find(key);
  if (auto icon = icons_.find(key); icon != icons_.end()) {
    if (op == platform::TrayOp::Delete) {
      icons_.erase(icon);
    } else {
      show(*shown, *icon->second, sent.uFlags);
    }
    return true;
  }
  if (shown == nullptr) return true;
  if (!hostWatch_)
    hostWatch_ = std::make_unique<StatusNotifierHostWatch>([this] { hostChanged(); });
  if (canMakeIcons()) makeIcon(key, *shown);
  // Counted from the first icon, which the program adds as it starts.
  if (!hostWaitStarted_) {
    hostWaitStarted_ = true;
    hostWait_.start();
  }
  return true;
}

bool LinuxTray::canMakeIcons() {
  if (iconsWaitForHost_) return false;
  // Qt settles on the protocol with its first icon and keeps it: made with no host on Wayland,
  // where there is no XEmbed, an icon would never appear, even once a host comes (a program
  // started with the session may come before the desktop's panel).
  if (!icons_.empty() || !onlyStatusNotifierHosts()) return true;
  iconsWaitForHost_ = !statusNotifierHostRegistered();
  return !iconsWaitForHost_;
}

void LinuxTray::makeWaitingIcons() {
  iconsWaitForHost_ = false;
  for (const auto& [key, shown] : table_.icons()) {
    if (icons_.count(key) == 0) makeIcon(key, shown);
  }
}

void LinuxTray::makeIcon(Key key, const platform::TrayIconRecord& shown) {
  // Asked before Qt makes its first icon and settles on the protocol, so that both agree.
  hostDrawsMenus();
  Icon& icon = icons_[key];
  icon.reset(new QSystemTrayIcon);
  show(shown, *icon, shown.uFlags);
  // Before the icon shows: the host reads the menu's place when the icon registers.
  if (auto menu = menus_.find(key); menu != menus_.end() && menu->second) {
    icon->setContextMenu(menu->second);
  }
  QObject::connect(
      icon.get(), &QSystemTrayIcon::activated,
      [this, key](QSystemTrayIcon::ActivationReason reason) { activated(key, reason); });
  icon->show();
}

void LinuxTray::show(const platform::TrayIconRecord& shown, QSystemTrayIcon& icon,
                     std::uint32_t parts) {
  if ((parts & platform::kTrayFlagIcon) != 0) {
    if (const QIcon* image = windowing_.icon(shown.hIcon)) icon.setIcon(*image);
  }
  if ((parts & platform::kTrayFlagTip) != 0) {
    const std::size_t length = strnlen(shown.szTip, sizeof shown.szTip);
    icon.setToolTip(QString::fromUtf8(shown.szTip, static_cast<qsizetype>(length)));
  }
}

void LinuxTray::activated(Key key, QSystemTrayIcon::ActivationReason reason) {
  auto it = icons_.find(key);
  if (it == icons_.end()) return;
  // A host's Activate or ContextMenu call is answered first: a handler may open a modal box.
  QMetaObject::invokeMethod(
      it->second.get(),
      [this, key, reason] {
        const platform::TrayIconRecord* shown = table_.find(key);
        if (shown == nullptr || (shown->uFlags & platform::kTrayFlagMessage) == 0) return;
        const std::uint32_t message = mouseMessageFor(reason);
        platform::FormListener* form = windowing_.formListener(key.first);
        if (message != 0 && form != nullptr) form->nativeTrayCallback(message);
      },
      Qt::QueuedConnection);
}

bool LinuxTray::hostDrawsMenus() {
  // Qt settles on the protocol once, with its first icon; so does the answer. On Wayland any
  // host there is or will be draws the menus.
  if (!hostDrawsMenus_) {
    hostDrawsMenus_ = onlyStatusNotifierHosts() || statusNotifierHostRegistered();
  }
  return *hostDrawsMenus_;
}

std::unique_ptr<platform::MenuPeer> LinuxTray::createIconMenu(
    platform::NativeHandle window, std::uint32_t id,
    const std::vector<platform::MenuItemSpec>& items, platform::MenuListener& listener) {
  if (!hostDrawsMenus()) throw std::runtime_error("the notification area draws no menus");
  const Key key{window, id};
  if (menus_.count(key) != 0) throw std::logic_error("linux tray: the icon has a menu already");
  QMenu* menu = nullptr;
  auto peer = std::make_unique<IconMenuPeer>(*this, key, makeHostDrawnMenu(items, listener, menu));
  menus_[key] = menu;
  if (auto icon = icons_.find(key); icon != icons_.end()) icon->second->setContextMenu(menu);
  return peer;
}

void LinuxTray::forgetMenu(Key key) {
  menus_.erase(key);
  if (auto icon = icons_.find(key); icon != icons_.end()) icon->second->setContextMenu(nullptr);
}

}  // namespace linuxqt
