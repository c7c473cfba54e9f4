// The application window: a hidden, zero-size top-level window that carries the program's taskbar
// button with the application title and owns the main form, so the form has no button of its own.
#pragma once

#include <windows.h>

#include <string>

#include "platform/win32/handles.h"

namespace win32 {

inline constexpr wchar_t kApplicationClass[] = L"TavorixApplication";

class ApplicationWindow {
 public:
  explicit ApplicationWindow(const std::string& title);
  ~ApplicationWindow();
  ApplicationWindow(const ApplicationWindow&) = delete;
  ApplicationWindow& operator=(const ApplicationWindow&) = delete;

  HWND window() const { return window_.get(); }
  // Rewrites the window text only when it differs: the title changes every second.
  void setTitle(const std::string& title);
  // The form that activation and a close from the taskbar are passed on to; null when gone.
  void setMainForm(HWND form) { mainForm_ = form; }
  // The button shows exactly while the form does; showing also restores a minimised program.
  void formShown();
  void formHidden();
  void minimise();

  static void registerClass(HINSTANCE instance);

 private:
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
  // While the application window is active, the form or its open message box takes over.
  void passActivation();

  UniqueWindow window_;
  std::wstring title_;
  HWND mainForm_ = nullptr;
  bool minimised_ = false;
};

}  // namespace win32
