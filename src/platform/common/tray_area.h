// The one way a request for a notification-area icon goes on every backend: checked as the shell
// checks it, narrowed to what changes (the status tick sets the icon and tip every second, and a
// system that repaints the docked icon on each request would do so every second for nothing),
// sent, and then recorded as the system answered. A backend supplies only the sending.
#pragma once

#include <functional>
#include <utility>

#include "platform/common/tray_icons.h"
#include "platform/tray.h"

namespace platform::common {

class TrayArea {
 public:
  using WindowExists = std::function<bool(NativeHandle)>;
  // Passes a request on to the system; false when the system refused it.
  using Send = std::function<bool(TrayOp, const TrayIconRecord&)>;

  TrayArea(WindowExists windowExists, Send send)
      : windowExists_(std::move(windowExists)), send_(std::move(send)) {}

  // A request that is not well formed is refused before the system. An add or a removal goes
  // whole. A change keeps only the parts that differ from what the system holds of that icon,
  // and with none does not reach the system (true); a change of an icon the system holds nothing
  // of, or refused, goes whole, so that the system answers it.
  bool notify(TrayOp op, const TrayIconRecord& request);
  // A new notification area holds none of the icons it was sent.
  void recreated() { held_.clear(); }

  // Told of every request as the system gets it, before its answer.
  std::function<void(TrayOp, const TrayIconRecord&)> onSent;

 private:
  WindowExists windowExists_;
  Send send_;
  // What the system holds of each icon, as far as its answers tell.
  TrayIconTable held_;
};

}  // namespace platform::common
