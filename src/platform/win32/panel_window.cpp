// Panels: their background and bevel, and the notifications of the controls on them passed on.
#include "platform/win32/panel_window.h"

namespace win32 {

namespace {

// Gives a panel its colour, its bevel and a way out for the messages of the controls on it. The
// constructor makes the brush and then the window; from there filter answers erasing and painting
// itself, offers other messages to routeToChild and hands what is left to ControlWindow.
constexpr wchar_t kPanelClass[] = L"TavorixPanel";

}  // namespace

PanelWindow::PanelWindow(const platform::ControlSpec& description,
                         platform::ControlListener& listener, Container& container, HFONT font)
    : ControlWindow(description, listener, container) {
  if (description.hasBackground) brush_.reset(CreateSolidBrush(description.background));
  adopt(
      createChildWindow(kPanelClass, description, WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, container),
      font, false);
}

HBRUSH PanelWindow::background() const {
  // The system owns the fallback brush, so it is handed out directly and never stored in brush_,
  // which deletes what it holds.
  return brush_ ? brush_.get() : GetSysColorBrush(COLOR_BTNFACE);
}

bool PanelWindow::filter(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  switch (message) {
    case WM_ERASEBKGND: {
      RECT area;
      GetClientRect(window(), &area);
      FillRect(reinterpret_cast<HDC>(wParam), &area, background());
      result = 1;
      return true;
    }
    case WM_PAINT: {
      // Needed without a bevel too: WM_PAINT keeps coming until the update region is validated.
      const PaintDc dc(window());
      RECT area;
      GetClientRect(window(), &area);
      // Outer and inner bevel both lowered.
      if (spec_.lowered) DrawEdge(dc.get(), &area, EDGE_SUNKEN, BF_RECT);
      result = 0;
      return true;
    }
    default:
      if (routeToChild(message, wParam, lParam, result)) return true;
      return ControlWindow::filter(message, wParam, lParam, result);
  }
}

void PanelWindow::registerClass(HINSTANCE instance) {
  // The subclass does the panel's own handling.
  WNDCLASSEXW panel = {};
  panel.cbSize = sizeof panel;
  panel.lpfnWndProc = DefWindowProcW;
  panel.hInstance = instance;
  panel.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  panel.lpszClassName = kPanelClass;
  RegisterClassExW(&panel);
}

}  // namespace win32
