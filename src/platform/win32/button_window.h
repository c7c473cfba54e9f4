// Push buttons and check boxes; a check box shows the state it is told, never its own.
#pragma once

#include <windows.h>

#include "platform/win32/control_window.h"

namespace win32 {

class ButtonWindow : public ControlWindow {
 public:
  ButtonWindow(const platform::ControlSpec& description, platform::ControlListener& listener,
               Container& container, HFONT font);
  void setChecked(bool checked) override;
  void notified(WORD code) override;
};

}  // namespace win32
