// Tray icons keyed by window and id like the shell's; Qt docks them when a tray host appears,
// so a re-created notification area needs no report. Balloon tips are left out.
#include "platform/linux/tray.h"

#include <cstring>

#include "platform/linux/appearance.h"
#include "platform/linux/windowing.h"

namespace linuxqt {

namespace {

constexpr std::uint32_t kLeftButtonDown = 0x0201;
constexpr std::uint32_t kLeftButtonDoubleClick = 0x0203;
constexpr std::uint32_t kRightButtonDown = 0x0204;
constexpr std::uint32_t kMiddleButtonDown = 0x0207;

}  // namespace

void LinuxTray::DeleteLater::operator()(QSystemTrayIcon* icon) const {
  icon->hide();
  icon->deleteLater();
}

std::uint32_t mouseMessageFor(QSystemTrayIcon::ActivationReason reason) {
  switch (reason) {
    case QSystemTrayIcon::Trigger:
      return kLeftButtonDown;
    case QSystemTrayIcon::DoubleClick:
      return kLeftButtonDoubleClick;
    case QSystemTrayIcon::Context:
      return kRightButtonDown;
    case QSystemTrayIcon::MiddleClick:
      return kMiddleButtonDown;
    case QSystemTrayIcon::Unknown:
      break;
  }
  return 0;
}

bool LinuxTray::notify(platform::TrayOp op, const platform::TrayIconRecord& record) {
  const Key key{record.hWnd, record.uID};
  auto it = icons_.find(key);
  switch (op) {
    case platform::TrayOp::Add: {
      if (it != icons_.end() || windowing_.formListener(record.hWnd) == nullptr) return false;
      Entry entry;
      entry.icon.reset(new QSystemTrayIcon);
      if (!apply(record, entry)) return false;
      QObject::connect(
          entry.icon.get(), &QSystemTrayIcon::activated,
          [this, key](QSystemTrayIcon::ActivationReason reason) { activated(key, reason); });
      entry.icon->show();
      icons_.emplace(key, std::move(entry));
      return true;
    }
    case platform::TrayOp::Modify:
      return it != icons_.end() && apply(record, it->second);
    case platform::TrayOp::Delete:
      if (it == icons_.end()) return false;
      icons_.erase(it);
      return true;
  }
  return false;
}

bool LinuxTray::apply(const platform::TrayIconRecord& record, Entry& entry) {
  if ((record.uFlags & platform::kTrayFlagIcon) != 0) {
    const QIcon* icon = windowing_.icon(record.hIcon);
    if (icon == nullptr) return false;
    entry.icon->setIcon(*icon);
  }
  if ((record.uFlags & platform::kTrayFlagTip) != 0) {
    const std::size_t length = strnlen(record.szTip, sizeof record.szTip);
    if (length == sizeof record.szTip) return false;  // not terminated
    entry.icon->setToolTip(QString::fromUtf8(record.szTip, static_cast<qsizetype>(length)));
  }
  if ((record.uFlags & platform::kTrayFlagMessage) != 0) entry.reportsClicks = true;
  return true;
}

void LinuxTray::activated(Key key, QSystemTrayIcon::ActivationReason reason) {
  auto it = icons_.find(key);
  if (it == icons_.end() || !it->second.reportsClicks) return;
  const std::uint32_t message = mouseMessageFor(reason);
  platform::FormListener* form = windowing_.formListener(key.first);
  if (message != 0 && form != nullptr) form->nativeTrayCallback(message);
}

}  // namespace linuxqt
