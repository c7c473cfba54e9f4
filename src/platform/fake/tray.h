// Fake tray: records every request and what the icon shows.
#pragma once

#include <vector>

#include "platform/tray.h"

namespace fake {

class FakeTray : public platform::Tray {
 public:
  struct Call {
    platform::TrayOp op;
    platform::TrayIconRecord record;
  };

  bool notify(platform::TrayOp op, const platform::TrayIconRecord& record) override;

  std::vector<Call> calls;
  bool present = false;  // an icon is in the notification area
  platform::TrayIconRecord shown;
  bool refuse = false;  // the shell refuses every request
};

}  // namespace fake
