// The notification area's icon table and the shell's refusals.
#include "platform/common/tray_icons.h"

#include <cstring>

namespace platform::common {

bool trayRequestIsWellFormed(TrayOp op, const TrayIconRecord& record, bool windowExists) {
  // A removal needs neither a window nor a tip, so an icon can still be removed after its window
  // is gone.
  if (op == TrayOp::Delete) return true;
  return windowExists && ((record.uFlags & kTrayFlagTip) == 0 ||
                          std::memchr(record.szTip, 0, sizeof record.szTip) != nullptr);
}

void TrayIconTable::apply(TrayOp op, const TrayIconRecord& record) {
  const TrayIconKey key = trayIconKey(record);
  if (op == TrayOp::Delete) {
    icons_.erase(key);
    return;
  }
  TrayIconRecord& shown = icons_[key];
  if (op == TrayOp::Add) {
    shown = TrayIconRecord{};
    shown.hWnd = record.hWnd;
    shown.uID = record.uID;
  }
  shown.cbSize = record.cbSize;
  shown.uFlags |= record.uFlags;
  if ((record.uFlags & kTrayFlagMessage) != 0) shown.uCallbackMessage = record.uCallbackMessage;
  if ((record.uFlags & kTrayFlagIcon) != 0) shown.hIcon = record.hIcon;
  if ((record.uFlags & kTrayFlagTip) != 0) {
    std::memcpy(shown.szTip, record.szTip, sizeof shown.szTip);
  }
}

bool TrayIconTable::notifyAsShell(TrayOp op, const TrayIconRecord& record, bool iconExists) {
  const bool held = icons_.contains(trayIconKey(record));
  if (op == TrayOp::Add ? held : !held) return false;
  if (op != TrayOp::Delete && (record.uFlags & kTrayFlagIcon) != 0 && !iconExists) return false;
  apply(op, record);
  return true;
}

const TrayIconRecord* TrayIconTable::find(TrayIconKey key) const {
  const auto it = icons_.find(key);
  return it != icons_.end() ? &it->second : nullptr;
}

}  // namespace platform::common
