// The notification area's icons, once: keyed on window and id, each field set by the last request
// whose flags name it. The pipeline keeps one table of what the system holds; the backends that
// stand in for the shell keep one as the shell's own, with its refusals.
#pragma once

#include <cstdint>
#include <map>
#include <utility>

#include "platform/tray.h"

namespace platform::common {

using TrayIconKey = std::pair<NativeHandle, std::uint32_t>;

inline TrayIconKey trayIconKey(const TrayIconRecord& record) {
  return {record.hWnd, record.uID};
}

// False for a request refused whatever the table holds: an add or change for a window that
// does not exist (its icon could never report a click) or with a tip that is not terminated.
bool trayRequestIsWellFormed(TrayOp op, const TrayIconRecord& record, bool windowExists);

class TrayIconTable {
 public:
  // Takes a request the system accepted: an add starts the icon anew, a change sets the fields
  // its flags name, a removal removes the icon.
  void apply(TrayOp op, const TrayIconRecord& record);
  // Answers a well-formed request as the shell would, then applies it: refused (false, and
  // nothing changed) are an id added twice, a change or removal of an icon never added, and an
  // icon handle that does not exist.
  bool notifyAsShell(TrayOp op, const TrayIconRecord& record, bool iconExists);
  void forget(TrayIconKey key) { icons_.erase(key); }
  void clear() { icons_.clear(); }

  // The icon with every field that some request set, or null.
  const TrayIconRecord* find(TrayIconKey key) const;
  const std::map<TrayIconKey, TrayIconRecord>& icons() const { return icons_; }

 private:
  std::map<TrayIconKey, TrayIconRecord> icons_;
};

}  // namespace platform::common
