// The tray request pipeline: check, narrow, send, record, in that order.
#include "platform/common/tray_area.h"

#include <cstring>

namespace platform::common {

namespace {

// The parts of the request that differ from what was sent.
std::uint32_t changedParts(const TrayIconRecord& was, const TrayIconRecord& request) {
  std::uint32_t parts = 0;
  const std::uint32_t asked = request.uFlags;
  const auto known = [&was](std::uint32_t part) { return (was.uFlags & part) != 0; };
  if ((asked & kTrayFlagMessage) != 0 &&
      (!known(kTrayFlagMessage) || was.uCallbackMessage != request.uCallbackMessage)) {
    parts |= kTrayFlagMessage;
  }
  if ((asked & kTrayFlagIcon) != 0 && (!known(kTrayFlagIcon) || was.hIcon != request.hIcon)) {
    parts |= kTrayFlagIcon;
  }
  if ((asked & kTrayFlagTip) != 0 &&
      (!known(kTrayFlagTip) || std::strncmp(was.szTip, request.szTip, sizeof was.szTip) != 0)) {
    parts |= kTrayFlagTip;
  }
  return parts;
}

}  // namespace

bool TrayArea::notify(TrayOp op, const TrayIconRecord& request) {
  // A change that changes nothing still needs a window the shell would post its clicks to.
  if (!trayRequestIsWellFormed(op, request, windowExists_(request.hWnd))) return false;
  TrayIconRecord narrowed = request;
  if (const TrayIconRecord* was = held_.find(trayIconKey(request));
      op == TrayOp::Modify && was != nullptr) {
    narrowed.uFlags = changedParts(*was, request);
    if (narrowed.uFlags == 0) return true;
  }
  if (onSent) onSent(op, narrowed);
  if (!send_(op, narrowed)) {
    // What the system holds of the icon, if anything, is not known any more.
    held_.forget(trayIconKey(request));
    return false;
  }
  held_.apply(op, narrowed);
  return true;
}

}  // namespace platform::common
