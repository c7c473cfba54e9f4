// The notification-area icon on QSystemTrayIcon, with the shell's add/modify/delete semantics.
#pragma once

#include <QSystemTrayIcon>
#include <map>
#include <memory>
#include <utility>

#include "platform/tray.h"

namespace linuxqt {

class LinuxWindowing;

class LinuxTray : public platform::Tray {
 public:
  explicit LinuxTray(LinuxWindowing& windowing) : windowing_(windowing) {}
  bool notify(platform::TrayOp op, const platform::TrayIconRecord& record) override;

 private:
  // An icon may go while its own click is being delivered (Exit chosen from its menu).
  struct DeleteLater {
    void operator()(QSystemTrayIcon* icon) const;
  };
  struct Entry {
    std::unique_ptr<QSystemTrayIcon, DeleteLater> icon;
    bool reportsClicks = false;
  };
  using Key = std::pair<platform::NativeHandle, std::uint32_t>;

  bool apply(const platform::TrayIconRecord& record, Entry& entry);
  void activated(Key key, QSystemTrayIcon::ActivationReason reason);

  LinuxWindowing& windowing_;
  std::map<Key, Entry> icons_;
};

// The mouse message the shell would carry for a Qt activation, or 0 for none.
std::uint32_t mouseMessageFor(QSystemTrayIcon::ActivationReason reason);

}  // namespace linuxqt
