// Labels on STATIC windows: the size taken from the text, the pointer's events reported.
#include "platform/win32/label_window.h"

#include <commctrl.h>
#include <oleacc.h>
#include <windowsx.h>

#include "platform/win32/handles.h"
#include "platform/win32/shield.h"
#include "platform/win32/text.h"

namespace win32 {

LabelWindow::LabelWindow(const platform::ControlSpec& description,
                         platform::ControlListener& listener, Container& container, HFONT font)
    : ControlWindow(description, listener, container), font_(font) {
  adopt(createChildWindow(WC_STATICW, description, SS_LEFTNOWORDWRAP | SS_NOTIFY, 0, container),
        font, false);
  if (description.accessibleRole == platform::AccessibleRole::Link) {
    annotate({{}, ROLE_SYSTEM_LINK, false});
  }
  fitToText();
}

void LabelWindow::setText(const std::string& text) {
  // The measurement reads spec_.text, not the argument, so the base call comes first.
  ControlWindow::setText(text);
  fitToText();
}

void LabelWindow::rescale() {
  ControlWindow::rescale();
  font_ = container_.fontFor(spec_.font);
  fitToText();
}

void LabelWindow::fitToText() {
  if (!spec_.autoSize) return;
  const std::wstring text = toWide(spec_.text);
  WindowDc dc(window());
  if (dc.get() == nullptr) return;
  SIZE size{};
  bool measured = false;
  {
    // A window's DC starts with the system font; measured without this, the size would not match
    // the drawn text.
    const SelectedObject selected(dc.get(), font_);
    // An empty text still takes a line's height, as a sized label keeps it.
    measured = GetTextExtentPoint32W(dc.get(), text.empty() ? L" " : text.c_str(),
                                     text.empty() ? 1 : static_cast<int>(text.size()), &size) != 0;
  }
  if (!measured) return;
  if (text.empty()) size.cx = 0;
  SetWindowPos(window(), nullptr, 0, 0, size.cx, size.cy,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

namespace {

struct PointerMessage {
  UINT message;
  platform::PointerAction action;
  platform::MouseButton button;
};

// WM_MOUSEMOVE names no button, so Left in its row is a mere filler.
constexpr PointerMessage kPointerMessages[] = {
    {WM_LBUTTONDOWN, platform::PointerAction::Press, platform::MouseButton::Left},
    {WM_LBUTTONDBLCLK, platform::PointerAction::DoublePress, platform::MouseButton::Left},
    {WM_LBUTTONUP, platform::PointerAction::Release, platform::MouseButton::Left},
    {WM_RBUTTONDOWN, platform::PointerAction::Press, platform::MouseButton::Right},
    {WM_RBUTTONDBLCLK, platform::PointerAction::DoublePress, platform::MouseButton::Right},
    {WM_RBUTTONUP, platform::PointerAction::Release, platform::MouseButton::Right},
    {WM_MBUTTONDOWN, platform::PointerAction::Press, platform::MouseButton::Middle},
    {WM_MBUTTONDBLCLK, platform::PointerAction::DoublePress, platform::MouseButton::Middle},
    {WM_MBUTTONUP, platform::PointerAction::Release, platform::MouseButton::Middle},
    {WM_MOUSEMOVE, platform::PointerAction::Move, platform::MouseButton::Left},
};

}  // namespace

bool LabelWindow::filter(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (message == WM_MOUSELEAVE) {
    // Nothing to report: the toolkit looks where the pointer went once the queue is empty.
    result = 0;
    return true;
  }
  for (const PointerMessage& pointer : kPointerMessages) {
    if (pointer.message != message) continue;
    if (message == WM_MOUSEMOVE) trackLeaving();
    const platform::PointerEvent event{
        pointer.action, pointer.button,
        container_.scale().toLayout(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)})};
    shielded([this, &event] { listener_.nativePointer(event); });
    result = 0;
    return true;
  }
  return ControlWindow::filter(message, wParam, lParam, result);
}

void LabelWindow::trackLeaving() {
  TRACKMOUSEEVENT track = {};
  track.cbSize = sizeof track;
  track.dwFlags = TME_LEAVE;
  track.hwndTrack = window();
  TrackMouseEvent(&track);
}

}  // namespace win32
