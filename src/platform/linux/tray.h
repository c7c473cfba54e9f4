// The notification-area icon on QSystemTrayIcon: the common pipeline sending to the common icon
// table, which stands in for the shell and is shown through Qt.
#pragma once

#include <QMenu>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTimer>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "platform/common/tray_area.h"
#include "platform/common/tray_icons.h"
#include "platform/linux/status_notifier.h"
#include "platform/linux/xembed_host_watch.h"
#include "platform/tray.h"

namespace linuxqt {

class LinuxWindowing;

class LinuxTray : public platform::Tray {
 public:
  // How long after the first icon a notification area may take to appear before the icons'
  // windows are shown instead.
  static constexpr std::chrono::milliseconds kHostWait{5000};
  // How often, once the windows were shown for want of a notification area, Qt is asked whether
  // one has docked the icons since.
  static constexpr std::chrono::milliseconds kDockCheck{1000};

  explicit LinuxTray(LinuxWindowing& windowing, std::chrono::milliseconds hostWait = kHostWait);
  bool notify(platform::TrayOp op, const platform::TrayIconRecord& record) override;
  bool hostDrawsMenus() override;
  std::unique_ptr<platform::MenuPeer> createIconMenu(
      platform::NativeHandle window, std::uint32_t id,
      const std::vector<platform::MenuItemSpec>& items, platform::MenuListener& listener) override;

  using Key = platform::common::TrayIconKey;
  // The icon menu's peer tells when it goes.
  void forgetMenu(Key key);
  // What reaches the table and Qt's icons, and what they hold.
  platform::common::TrayArea& area() { return area_; }

 private:
  // An icon may go while its own click is being delivered (Exit chosen from its menu).
  struct DeleteLater {
    void operator()(QSystemTrayIcon* icon) const;
  };
  using Icon = std::unique_ptr<QSystemTrayIcon, DeleteLater>;

  // Applies a request the pipeline passes on to the table, then to the icon's Qt icon if it has
  // one.
  bool send(platform::TrayOp op, const platform::TrayIconRecord& sent);
  // Whether an icon can be made now; if not, the icons wait in the table for a host.
  bool canMakeIcons();
  void makeIcon(Key key, const platform::TrayIconRecord& shown);
  void makeWaitingIcons();
  // Shows these parts of the icon as the table holds it.
  void show(const platform::TrayIconRecord& shown, QSystemTrayIcon& icon, std::uint32_t parts);
  void activated(Key key, QSystemTrayIcon::ActivationReason reason);
  bool hostPresent();
  // A watched host may have come or gone; asked once the event that says so is over, since the
  // windows told may open a modal box.
  void hostChanged();
  void recheckHost();
  // Once the wait is over, and when a watched host goes: without a notification area, says so
  // and has the windows shown.
  void checkHost();
  // Has the host checked again when the XEmbed host that docks the icons now goes.
  void watchHost();
  // While the windows are shown for want of one: tells them when a notification area docked.
  void checkDocked();
  void tellWindows(void (platform::FormListener::*report)());

  LinuxWindowing& windowing_;
  // The icons as the program asked for them, made or waiting for a host.
  platform::common::TrayIconTable table_;
  // Qt repaints the docked icon on every set, the same image or not.
  platform::common::TrayArea area_;
  std::map<Key, Icon> icons_;
  std::map<Key, QPointer<QMenu>> menus_;  // the menus the host draws, by icon
  std::optional<bool> hostDrawsMenus_;
  // StatusNotifierItem hosts followed from the first icon on.
  std::unique_ptr<StatusNotifierHostWatch> hostWatch_;
  // Set while icons wait for a host to register (Wayland).
  bool iconsWaitForHost_ = false;
  // Made once a host has docked the icons.
  std::unique_ptr<XEmbedHostWatch> xembedHost_;
  QTimer hostWait_;
  QTimer dockWatch_;
  bool hostWaitStarted_ = false;
};

// The mouse message the shell would carry for a Qt activation, or 0 for none.
std::uint32_t mouseMessageFor(QSystemTrayIcon::ActivationReason reason);

}  // namespace linuxqt
