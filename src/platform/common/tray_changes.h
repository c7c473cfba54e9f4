// What the system was last sent of each notification-area icon, so that a change that changes
// nothing is not passed on: the status tick sets the icon and tip every second, and a system that
// repaints the docked icon on each request would do so every second for nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <utility>

#include "platform/tray.h"

namespace platform::common {

class TrayChangeFilter {
 public:
  using Key = std::pair<NativeHandle, std::uint32_t>;
  // Passes a request on to the system; false when the system refused it.
  using System = std::function<bool(TrayOp, const TrayIconRecord&)>;

  // Passes the request on as the system needs it. An add or a removal goes whole. A change keeps
  // only the parts that differ from what the system was last sent of that icon, and with none
  // does not reach the system (true); a change of an icon the system was sent nothing of, or
  // refused, goes whole, so that the system answers it.
  bool pass(TrayOp op, const TrayIconRecord& request, const System& system);
  // A new notification area holds none of the icons it was sent.
  void forgetAll() { sent_.clear(); }

  // Told of every request as the system gets it, before its answer.
  std::function<void(TrayOp, const TrayIconRecord&)> onSent;

 private:
  void record(TrayOp op, const TrayIconRecord& request);

  std::map<Key, TrayIconRecord> sent_;
};

}  // namespace platform::common
