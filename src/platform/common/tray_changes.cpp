// The record of what the system was sent of each icon.
#include "platform/common/tray_changes.h"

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

bool TrayChangeFilter::pass(TrayOp op, const TrayIconRecord& request, const System& system) {
  const Key key{request.hWnd, request.uID};
  TrayIconRecord narrowed = request;
  if (const auto it = sent_.find(key); op == TrayOp::Modify && it != sent_.end()) {
    narrowed.uFlags = changedParts(it->second, request);
    if (narrowed.uFlags == 0) return true;
  }
  if (onSent) onSent(op, narrowed);
  if (!system(op, narrowed)) {
    // What the system holds of the icon, if anything, is not known any more.
    sent_.erase(key);
    return false;
  }
  record(op, narrowed);
  return true;
}

void TrayChangeFilter::record(TrayOp op, const TrayIconRecord& request) {
  const Key key{request.hWnd, request.uID};
  if (op == TrayOp::Delete) {
    sent_.erase(key);
    return;
  }
  TrayIconRecord& was = sent_[key];
  if (op == TrayOp::Add) was = TrayIconRecord{};
  was.uFlags |= request.uFlags;
  if ((request.uFlags & kTrayFlagMessage) != 0) was.uCallbackMessage = request.uCallbackMessage;
  if ((request.uFlags & kTrayFlagIcon) != 0) was.hIcon = request.hIcon;
  if ((request.uFlags & kTrayFlagTip) != 0) std::memcpy(was.szTip, request.szTip, sizeof was.szTip);
}

}  // namespace platform::common
