// The form peer: a top-level window of our class "TavorixForm", created hidden and owned by the
// application window (which carries the taskbar button), with its tooltip.
#pragma once

#include <windows.h>

#include <string>

#include "platform/win32/control_window.h"
#include "platform/win32/handles.h"
#include "platform/windowing.h"

namespace win32 {

class ApplicationWindow;
class Win32Menu;
class Win32Windowing;

// The window class of every form; a second process finds the main window by it.
inline constexpr wchar_t kFormClass[] = L"TavorixForm";

class Win32Form : public platform::FormPeer, public Container {
 public:
  Win32Form(Win32Windowing& windowing, const platform::FormSpec& description,
            platform::FormListener& listener);
  ~Win32Form() override;

  void setCaption(const std::string& caption) override;
  void setPosition(platform::Point topLeft) override;
  platform::Rect frame() const override;
  void setVisible(bool visible) override;
  platform::NativeHandle handle() const override { return window_.get(); }

  HWND window() const override { return window_.get(); }
  HBRUSH background() const override { return GetSysColorBrush(COLOR_BTNFACE); }
  bool altKey(char32_t key) override;
  const LayoutScale& scale() const override { return scale_; }
  HFONT fontFor(const platform::Font& font) override;

  // The menu bar sits above the client area, whose size stays as laid out.
  void attachMenuBar(Win32Menu* menu);
  void detachMenuBar(Win32Menu* menu);
  void addHint(HWND tool, const std::string& hint);
  void setHintHidePause(int milliseconds);

  static void registerClass(HINSTANCE instance);

 private:
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
  // The client area at the scale's size; the window keeps its top-left corner.
  void fitClientArea();
  // The window moved to a screen of another dpi: it takes the system's rectangle and lays its
  // controls out again at the new scale.
  void dpiChanged(int dpi, const RECT& suggested);
  void focusControl();

  Win32Windowing& windowing_;
  ApplicationWindow& application_;
  platform::FormListener& listener_;
  // In layout units.
  int clientWidth_;
  int clientHeight_;
  LayoutScale scale_;
  UniqueIcon icon_;  // outlives the window that shows it
  UniqueWindow window_;
  UniqueWindow tooltip_;
  Win32Menu* menuBar_ = nullptr;
  HWND lastFocus_ = nullptr;
};

}  // namespace win32
