// A label: a static text; one that sizes itself follows its text from its top-left corner.
#pragma once

#include <windows.h>

#include <string>

#include "platform/win32/control_window.h"

namespace win32 {

class LabelWindow : public ControlWindow {
 public:
  LabelWindow(const platform::ControlSpec& description, platform::ControlListener& listener,
              Container& container, HFONT font);
  void setText(const std::string& text) override;
  void notified(WORD code) override;

 private:
  void fitToText();
  HFONT font_;
};

}  // namespace win32
