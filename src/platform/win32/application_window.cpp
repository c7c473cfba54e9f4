// Application window: the taskbar button's text, visibility and minimised state; it never keeps
// the activation (the form takes it) and has no client area to paint.
#include "platform/win32/application_window.h"

#include <stdexcept>

#include "platform/win32/text.h"
#include "platform/win32/window_procedure.h"

namespace win32 {

namespace {

// A caption and system menu give the taskbar button its Restore, Minimise and Close commands.
constexpr DWORD kApplicationStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

}  // namespace

ApplicationWindow::ApplicationWindow(const std::string& title) : title_(toWide(title)) {
  // Zero size and never WS_VISIBLE: only its taskbar button is ever seen.
  // The window procedure takes ownership of the handle as the window is made.
  CreateWindowExW(0, kApplicationClass, title_.c_str(), kApplicationStyle, 0, 0, 0, 0, nullptr,
                  nullptr, GetModuleHandleW(nullptr), this);
  if (!window_) {
    throw std::runtime_error("cannot create the application window (is there a display?)");
  }
}

ApplicationWindow::~ApplicationWindow() {
  detachOwner(window());
}

void ApplicationWindow::setTitle(const std::string& title) {
  std::wstring text = toWide(title);
  if (text == title_) return;
  title_ = std::move(text);
  SetWindowTextW(window(), title_.c_str());
}

void ApplicationWindow::formShown() {
  // Shows a hidden button and restores a minimised one, in both cases without taking activation.
  if (!IsWindowVisible(window()) || IsIconic(window())) ShowWindow(window(), SW_SHOWNOACTIVATE);
}

void ApplicationWindow::formHidden() {
  ShowWindow(window(), SW_HIDE);
}

void ApplicationWindow::minimise() {
  ShowWindow(window(), SW_MINIMIZE);
}

void ApplicationWindow::passActivation() {
  if (mainForm_ == nullptr || GetActiveWindow() != window()) return;
  HWND target = GetLastActivePopup(mainForm_);
  if (IsWindowVisible(target) && IsWindowEnabled(target)) SetActiveWindow(target);
}

LRESULT ApplicationWindow::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ACTIVATE:
      // Clicked on the taskbar: the form (or its open message box) is what the user works with.
      if (LOWORD(wParam) != WA_INACTIVE && HIWORD(wParam) == 0) passActivation();
      return 0;
    case WM_SIZE:
      // The owned windows hide with the minimised owner and come back when it is restored. Windows
      // does this itself (then these calls find nothing to do); Wine does not.
      if (wParam == SIZE_MINIMIZED && !minimised_) {
        minimised_ = true;
        ShowOwnedPopups(window(), FALSE);
      } else if (wParam != SIZE_MINIMIZED && minimised_) {
        minimised_ = false;
        ShowOwnedPopups(window(), TRUE);
        passActivation();
      }
      return 0;
    case WM_CLOSE:
      // Close from the taskbar button: the form decides, as for its own close button.
      if (mainForm_ != nullptr) SendMessageW(mainForm_, WM_CLOSE, 0, 0);
      return 0;
    default:
      return DefWindowProcW(window(), message, wParam, lParam);
  }
}

void ApplicationWindow::registerClass(HINSTANCE instance) {
  WNDCLASSEXW windowClass = {};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc =
      &windowProcedure<ApplicationWindow, &ApplicationWindow::window_, &ApplicationWindow::handle>;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconW(instance, L"MAINICON");
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.lpszClassName = kApplicationClass;
  RegisterClassExW(&windowClass);
}

}  // namespace win32
