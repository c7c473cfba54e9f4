// Labels on STATIC windows: the size taken from the text, clicks reported.
#include "platform/win32/label_window.h"

#include <commctrl.h>

#include "platform/win32/handles.h"
#include "platform/win32/shield.h"
#include "platform/win32/text.h"

namespace win32 {

LabelWindow::LabelWindow(const platform::ControlSpec& description,
                         platform::ControlListener& listener, Container& container, HFONT font)
    : ControlWindow(description, listener, container), font_(font) {
  adopt(createChildWindow(WC_STATICW, description, SS_LEFTNOWORDWRAP | SS_NOTIFY, 0,
                          container.window()),
        font, false);
  fitToText();
}

void LabelWindow::setText(const std::string& text) {
  ControlWindow::setText(text);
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

void LabelWindow::notified(WORD code) {
  if (code == STN_CLICKED) shielded([this] { listener_.nativeClick(); });
}

}  // namespace win32
