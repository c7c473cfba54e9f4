// Buttons and check boxes on BUTTON windows: the default button's frame, clicks reported, the
// check mark as the toolkit sets it (BS_CHECKBOX, which never flips itself).
#include "platform/win32/button_window.h"

#include <commctrl.h>

#include "platform/win32/shield.h"

namespace win32 {

ButtonWindow::ButtonWindow(const platform::ControlSpec& description,
                           platform::ControlListener& listener, Container& container, HFONT font)
    : ControlWindow(description, listener, container) {
  DWORD style = WS_TABSTOP;
  if (description.kind == platform::ControlKind::CheckBox) {
    style |= BS_CHECKBOX;
  } else {
    style |= description.isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
  }
  adopt(createChildWindow(WC_BUTTONW, description, style, 0, container), font, true);
  if (description.kind == platform::ControlKind::CheckBox) setChecked(description.checked);
}

void ButtonWindow::setChecked(bool checked) {
  spec_.checked = checked;
  SendMessageW(window(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void ButtonWindow::notified(WORD code) {
  if (code == BN_CLICKED) shielded([this] { listener_.nativeClick(); });
}

}  // namespace win32
