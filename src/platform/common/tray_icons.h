// The shell's table of notification-area icons, once, for the backends that keep it themselves:
// icons keyed on window and id, each field set by the last request whose flags name it, and the
// shell's refusals (a window that does not exist, an icon handle that does not, an id added
// twice, a change or removal of an icon never added, a tip without its terminating zero).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <utility>

#include "platform/tray.h"

namespace platform::common {

// False for a request refused whatever the table holds: an add or change for a window that
// does not exist (its icon could never report a click) or with a tip that is not terminated.
bool trayRequestIsWellFormed(TrayOp op, const TrayIconRecord& record, bool windowExists);

class TrayIconTable {
 public:
  using Key = std::pair<NativeHandle, std::uint32_t>;
  using Exists = std::function<bool(NativeHandle)>;

  // The backend knows which windows and icon handles exist.
  TrayIconTable(Exists window, Exists icon)
      : windowExists_(std::move(window)), iconExists_(std::move(icon)) {}

  // Applies the request as the shell would; false when refused, and then nothing changed.
  bool notify(TrayOp op, const TrayIconRecord& record);
  // The icon as shown: its record with every field that some request set, or null.
  const TrayIconRecord* find(Key key) const;
  const std::map<Key, TrayIconRecord>& icons() const { return icons_; }
  // A new notification area holds no icon.
  void clear() { icons_.clear(); }

 private:
  Exists windowExists_;
  Exists iconExists_;
  std::map<Key, TrayIconRecord> icons_;
};

}  // namespace platform::common
