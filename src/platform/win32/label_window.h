// A label: a static text; one that sizes itself follows its text from its top-left corner. It
// reports the pointer's presses, releases and moves; the toolkit makes clicks of them.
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
  void rescale() override;

 protected:
  bool filter(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 private:
  void fitToText();
  // Asks for WM_MOUSELEAVE, so that leaving for another program's window wakes the loop.
  void trackLeaving();
  HFONT font_;
};

}  // namespace win32
