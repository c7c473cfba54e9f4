// A panel: a window of our own class that holds controls, in its own colour, with a lowered
// bevel when described so.
#pragma once

#include <windows.h>

#include "platform/win32/control_window.h"
#include "platform/win32/handles.h"

namespace win32 {

class PanelWindow : public ControlWindow, public Container {
 public:
  PanelWindow(const platform::ControlSpec& description, platform::ControlListener& listener,
              Container& container, HFONT font);
  HWND window() const override { return ControlWindow::window(); }
  HBRUSH background() const override;
  bool altKey(char32_t key) override { return container_.altKey(key); }
  const LayoutScale& scale() const override { return container_.scale(); }
  HFONT fontFor(const platform::Font& font) override { return container_.fontFor(font); }

  // Registers the panels' window class; once per process.
  static void registerClass(HINSTANCE instance);

 protected:
  bool filter(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 private:
  UniqueBrush brush_;
};

}  // namespace win32
