// Spin arrows: pressed and released with the mouse (held with the capture), drawn as the
// system's scroll arrows, greyed with their field.
#include "platform/win32/spin_arrows.h"

#include <windowsx.h>

#include <utility>

#include "platform/win32/window_procedure.h"

namespace win32 {

namespace {

// Turns mouse presses on two stacked arrows into paired reports of press and release. handle picks
// the arrow from the mouse position, press takes the capture, and release ends the hold on button
// up, lost capture or disabling. heldStep_ ties them together: its sign says which arrow is down,
// for the reports and for paint, and 0 means neither.
constexpr wchar_t kSpinArrowsClass[] = L"TavorixSpinArrows";

}  // namespace

SpinArrows::SpinArrows(HWND edit, int width, bool enabled, Report report)
    : edit_(edit), report_(std::move(report)) {
  RECT area;
  GetClientRect(edit, &area);
  DWORD style = WS_CHILD | WS_VISIBLE;
  if (!enabled) style |= WS_DISABLED;
  // The window procedure takes ownership of the handle as the window is made.
  CreateWindowExW(0, kSpinArrowsClass, L"", style, area.right - width, 0, width, area.bottom, edit,
                  nullptr, GetModuleHandleW(nullptr), this);
}

void SpinArrows::fit(int width) {
  RECT area;
  GetClientRect(edit_, &area);
  SetWindowPos(window(), nullptr, area.right - width, 0, width, area.bottom,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

SpinArrows::~SpinArrows() {
  // Losing the capture as the window goes must not report to a toolkit in teardown.
  detachOwner(window());
}

void SpinArrows::setEnabled(bool enabled) {
  EnableWindow(window(), enabled ? TRUE : FALSE);
  // An arrow held at this moment gets its release reported, as the button up may not arrive any
  // more.
  if (!enabled) release();
}

void SpinArrows::press(int step) {
  // One hold at a time: a further press before the release would otherwise report twice for one
  // release.
  if (heldStep_ != 0) return;
  heldStep_ = step;
  SetFocus(edit_);
  SetCapture(window());
  InvalidateRect(window(), nullptr, FALSE);
  report_(step, true);
}

void SpinArrows::release() {
  if (heldStep_ == 0) return;
  const int step = heldStep_;
  // Cleared before the capture goes: ReleaseCapture sends WM_CAPTURECHANGED at once, which enters
  // release again and must find nothing held.
  heldStep_ = 0;
  if (GetCapture() == window()) ReleaseCapture();
  InvalidateRect(window(), nullptr, FALSE);
  report_(step, false);
}

void SpinArrows::paint() {
  const PaintDc dc(window());
  RECT area;
  GetClientRect(window(), &area);
  RECT up = area;
  up.bottom = area.bottom / 2;
  RECT down = area;
  // An odd height gives the lower arrow the extra pixel: 21 splits into 0 to 10 and 10 to 21, and
  // a click at y = 10 counts as the lower one, as in handle.
  down.top = up.bottom;
  const UINT disabled = IsWindowEnabled(window()) ? 0 : DFCS_INACTIVE;
  DrawFrameControl(dc.get(), &up, DFC_SCROLL,
                   DFCS_SCROLLUP | disabled | (heldStep_ > 0 ? DFCS_PUSHED : 0));
  DrawFrameControl(dc.get(), &down, DFC_SCROLL,
                   DFCS_SCROLLDOWN | disabled | (heldStep_ < 0 ? DFCS_PUSHED : 0));
}

LRESULT SpinArrows::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDOWN:
    // With CS_DBLCLKS the second of two quick clicks arrives as a double click; it has to count as
    // a press or fast clicking would lose steps.
    case WM_LBUTTONDBLCLK: {
      RECT area;
      GetClientRect(window(), &area);
      press(GET_Y_LPARAM(lParam) < area.bottom / 2 ? 1 : -1);
      return 0;
    }
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
      release();
      return 0;
    case WM_PAINT:
      paint();
      return 0;
    case WM_ENABLE:
      InvalidateRect(window(), nullptr, FALSE);
      return 0;
    default:
      return DefWindowProcW(window(), message, wParam, lParam);
  }
}

void SpinArrows::registerClass(HINSTANCE instance) {
  WNDCLASSEXW arrows = {};
  arrows.cbSize = sizeof arrows;
  arrows.style = CS_DBLCLKS;
  arrows.lpfnWndProc = &windowProcedure<SpinArrows, &SpinArrows::window_, &SpinArrows::handle>;
  arrows.hInstance = instance;
  arrows.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  arrows.lpszClassName = kSpinArrowsClass;
  RegisterClassExW(&arrows);
}

}  // namespace win32
