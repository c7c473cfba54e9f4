// Fake tray: keeps the icon that an add or modify would show.
#include "platform/fake/tray.h"

namespace fake {

bool FakeTray::notify(platform::TrayOp op, const platform::TrayIconRecord& record) {
  calls.push_back({op, record});
  if (refuse) return false;
  switch (op) {
    case platform::TrayOp::Add:
      if (present) return false;
      present = true;
      shown = record;
      return true;
    case platform::TrayOp::Modify:
      if (!present) return false;
      shown = record;
      return true;
    case platform::TrayOp::Delete:
      if (!present) return false;
      present = false;
      return true;
  }
  return false;
}

}  // namespace fake
