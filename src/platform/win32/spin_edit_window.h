// A spin field: an edit control with two arrow buttons inside its right edge; typing, keys and
// arrows are reported, and the toolkit writes the text and decides what a paste inserts.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/win32/control_window.h"
#include "platform/win32/spin_arrows.h"

namespace win32 {

class SpinEditWindow : public ControlWindow {
 public:
  SpinEditWindow(const platform::ControlSpec& description, platform::ControlListener& listener,
                 Container& container, HFONT font);
  ~SpinEditWindow() override;
  void setText(const std::string& text) override;
  void setEnabled(bool enabled) override;
  void rescale() override;
  // The arrows cover the edit's right edge: they show its hint too.
  std::vector<HWND> hintTools() const override;
  void notified(WORD code) override;
  // The system's colours: a disabled edit asks as a static would.
  HBRUSH colours(HDC) override { return nullptr; }

 protected:
  bool filter(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 private:
  // The clipboard's text, cut to what the toolkit answers, replaces the selection.
  void paste();
  // The arrows' width in pixels, and the margin that keeps the text off them.
  int arrowsWidth() const;
  void keepTextOffArrows();
  // A typed character goes in when the toolkit accepts it.
  LRESULT typed(WPARAM unit, LPARAM keyData);

  std::unique_ptr<SpinArrows> arrows_;
  bool writing_ = false;
  wchar_t highSurrogate_ = 0;
};

}  // namespace win32
