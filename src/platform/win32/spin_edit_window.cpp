// Spin fields on EDIT windows: the length limit, typed characters asked about whole (a pair of
// surrogates once), Up and Down reported as keys, pastes and edits reported, the arrows beside.
#include "platform/win32/spin_edit_window.h"

#include <commctrl.h>
#include <oleacc.h>

#include <algorithm>

#include "platform/win32/clipboard.h"
#include "platform/win32/shield.h"
#include "platform/win32/text.h"

namespace win32 {

SpinEditWindow::SpinEditWindow(const platform::ControlSpec& description,
                               platform::ControlListener& listener, Container& container,
                               HFONT font)
    : ControlWindow(description, listener, container) {
  // Not WS_CLIPCHILDREN: the edit class paints with its parent's clipping (CS_PARENTDC), so it
  // paints over the arrows all the same, and the style would only keep the arrows from being
  // invalidated with the edit and painted again after it.
  adopt(createChildWindow(WC_EDITW, description, WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL,
                          WS_EX_CLIENTEDGE, container),
        font, true);
  if (!window()) return;
  if (description.maxLength > 0) SendMessageW(window(), EM_SETLIMITTEXT, description.maxLength, 0);
  keepTextOffArrows();
  arrows_ = std::make_unique<SpinArrows>(
      window(), arrowsWidth(), description.enabled, [this](int step, bool down) {
        shielded([this, step, down] { listener_.nativeSpinButton(step, down); });
      });
  annotate({toWide(description.accessibleName), ROLE_SYSTEM_SPINBUTTON, false});
  annotations().annotate(arrows_->window(), {{}, 0, true});
}

SpinEditWindow::~SpinEditWindow() {
  // Before the arrows go.
  if (arrows_) annotations().forget(arrows_->window());
}

int SpinEditWindow::arrowsWidth() const {
  return container_.scale().toDevice(SpinArrows::kWidth);
}

void SpinEditWindow::keepTextOffArrows() {
  SendMessageW(window(), EM_SETMARGINS, EC_RIGHTMARGIN, MAKELPARAM(0, arrowsWidth()));
}

void SpinEditWindow::rescale() {
  ControlWindow::rescale();
  keepTextOffArrows();
  if (arrows_) arrows_->fit(arrowsWidth());
}

std::vector<HWND> SpinEditWindow::hintTools() const {
  return {window(), arrows_ ? arrows_->window() : nullptr};
}

void SpinEditWindow::setText(const std::string& text) {
  // Writing the text raises EN_CHANGE; the flag keeps notified from reporting the toolkit's own
  // text back as a user's edit.
  writing_ = true;
  ControlWindow::setText(text);
  writing_ = false;
}

void SpinEditWindow::setEnabled(bool enabled) {
  ControlWindow::setEnabled(enabled);
  if (arrows_) arrows_->setEnabled(enabled);
}

void SpinEditWindow::notified(WORD code) {
  if (code == EN_CHANGE && !writing_) {
    spec_.text = toUtf8(windowText(window()));
    shielded([this] { listener_.nativeTextEdited(spec_.text); });
  }
}

void SpinEditWindow::paste() {
  std::wstring pasted = clipboardText(window());
  if (pasted.empty()) return;
  const std::wstring current = windowText(window());
  DWORD start = 0;
  DWORD end = 0;
  SendMessageW(window(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
               reinterpret_cast<LPARAM>(&end));
  // Both ends are held within the text just read, since substr throws when its start lies beyond
  // the end.
  end = std::min<DWORD>(end, static_cast<DWORD>(current.size()));
  start = std::min(start, end);
  // The characters that survive the paste: with "12345" and "34" selected, 5 - 2 = 3. The listener
  // gets this to work out how much still fits.
  const int kept = characterCount(current) - characterCount(current.substr(start, end - start));
  std::string inserted;
  shielded([&] { inserted = listener_.nativePaste(toUtf8(pasted), kept); });
  // TRUE lets the user undo the paste.
  SendMessageW(window(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(toWide(inserted).c_str()));
}

LRESULT SpinEditWindow::typed(WPARAM wParam, LPARAM lParam) {
  const auto unit = static_cast<wchar_t>(wParam);
  // A character beyond 16 bits comes in two messages; it is asked about once, whole.
  if (unit >= 0xD800 && unit <= 0xDBFF) {
    highSurrogate_ = unit;
    return 0;
  }
  char32_t character = unit;
  const wchar_t high = highSurrogate_;
  highSurrogate_ = 0;
  if (unit >= 0xDC00 && unit <= 0xDFFF) {
    // A low surrogate with no high one before it is half a character and is dropped.
    if (high == 0) return 0;
    // For U+1F600 the units are D83D and DE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    character = 0x10000 + ((static_cast<char32_t>(high) - 0xD800) << 10) + (unit - 0xDC00);
  }
  // Stays false if the listener throws, so the character is then refused.
  bool accepted = false;
  shielded([this, character, &accepted] { accepted = listener_.nativeCharTyped(character); });
  if (!accepted) return 0;
  if (high != 0) DefSubclassProc(window(), WM_CHAR, high, lParam);
  return DefSubclassProc(window(), WM_CHAR, wParam, lParam);
}

bool SpinEditWindow::filter(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (message == WM_PASTE) {
    paste();
    result = 0;
    return true;
  }
  // Kept from the edit control, which would move its caret on these keys.
  if (message == WM_KEYDOWN && (wParam == VK_UP || wParam == VK_DOWN)) {
    const platform::Key key = wParam == VK_UP ? platform::Key::Up : platform::Key::Down;
    shielded([this, key] { listener_.nativeKeyDown(key); });
    result = 0;
    return true;
  }
  // Enter and Tab are not text here and take the base class's path; other control characters, such
  // as backspace, do go to the listener.
  if (message == WM_CHAR && wParam != L'\r' && wParam != L'\t') {
    result = typed(wParam, lParam);
    return true;
  }
  return ControlWindow::filter(message, wParam, lParam, result);
}

}  // namespace win32
