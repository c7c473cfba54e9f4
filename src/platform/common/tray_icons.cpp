// The notification area's icon table.
#include "platform/common/tray_icons.h"

#include <cstring>

namespace platform::common {

namespace {

void merge(TrayIconRecord& shown, const TrayIconRecord& request) {
  shown.cbSize = request.cbSize;
  // Flags add up over the requests, so they tell which fields have ever been set: an add with an
  // icon and a later change with a tip leave both flags. Fields the request does not name keep
  // their values.
  shown.uFlags |= request.uFlags;
  if ((request.uFlags & kTrayFlagMessage) != 0) shown.uCallbackMessage = request.uCallbackMessage;
  if ((request.uFlags & kTrayFlagIcon) != 0) shown.hIcon = request.hIcon;
  if ((request.uFlags & kTrayFlagTip) != 0)
    std::memcpy(shown.szTip, request.szTip, sizeof shown.szTip);
}

}  // namespace

bool trayRequestIsWellFormed(TrayOp op, const TrayIconRecord& record, bool windowExists) {
  // A removal needs neither a window nor a tip, so an icon can still be removed after its window
  // is gone.
  if (op == TrayOp::Delete) return true;
  return windowExists && ((record.uFlags & kTrayFlagTip) == 0 ||
                          std::memchr(record.szTip, 0, sizeof record.szTip) != nullptr);
}

bool TrayIconTable::notify(TrayOp op, const TrayIconRecord& record) {
  const Key key{record.hWnd, record.uID};
  const auto it = icons_.find(key);
  if (op == TrayOp::Delete) {
    if (it == icons_.end()) return false;
    icons_.erase(it);
    return true;
  }
  // The refusals come before any write to the table, so a refused request leaves it unchanged.
  if (!trayRequestIsWellFormed(op, record, windowExists_(record.hWnd))) return false;
  if ((record.uFlags & kTrayFlagIcon) != 0 && !iconExists_(record.hIcon)) return false;
  if (op == TrayOp::Add) {
    if (it != icons_.end()) return false;
    // Starting from an empty record keeps out what the caller left in fields its flags do not
    // name.
    TrayIconRecord shown;
    shown.hWnd = record.hWnd;
    shown.uID = record.uID;
    merge(shown, record);
    icons_.emplace(key, shown);
    return true;
  }
  if (it == icons_.end()) return false;
  merge(it->second, record);
  return true;
}

const TrayIconRecord* TrayIconTable::find(Key key) const {
  const auto it = icons_.find(key);
  return it != icons_.end() ? &it->second : nullptr;
}

}  // namespace platform::common
