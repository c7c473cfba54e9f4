// The two arrow buttons inside a spin field's right edge, on a window class of our own: a press
// and its release are reported with the step, +1 for the upper arrow and -1 for the lower one.
#pragma once

#include <windows.h>

#include <functional>

#include "platform/win32/handles.h"

namespace win32 {

class SpinArrows {
 public:
  using Report = std::function<void(int step, bool pressed)>;

  // In layout units.
  static constexpr int kWidth = 15;

  // Made inside the edit's right edge, width pixels wide and as tall as its client area.
  SpinArrows(HWND edit, int width, bool enabled, Report report);
  ~SpinArrows();
  SpinArrows(const SpinArrows&) = delete;
  SpinArrows& operator=(const SpinArrows&) = delete;

  HWND window() const { return window_.get(); }
  void setEnabled(bool enabled);
  // Placed anew inside the edit's right edge, width pixels wide, once the edit changed its size.
  void fit(int width);

  // Registers the arrows' window class; once per process.
  static void registerClass(HINSTANCE instance);

 private:
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
  void press(int step);
  // Lets go of a held arrow and reports it; nothing when none is held.
  void release();
  void paint();

  HWND edit_;
  Report report_;
  int heldStep_ = 0;
  UniqueWindow window_;
};

}  // namespace win32
