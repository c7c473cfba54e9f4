// Control peers on STATIC, BUTTON and EDIT windows and two classes of our own (the panel and the
// spin arrows); mnemonics of buttons and check boxes, no accelerators, no visual styles.
#include "platform/win32/controls.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>

#include "platform/win32/clipboard.h"
#include "platform/win32/shield.h"
#include "platform/win32/text.h"

namespace win32 {

namespace {

// Ties each peer object to a real child window, so that user input reaches the toolkit's listener
// and the toolkit's answers reach the control. A derived constructor creates the window and hands
// it to adopt, which stores the peer as a window property and installs the subclass. From then on
// the window's messages pass through filter, while notifications and colour requests, which
// Windows sends to the parent, come back through routeToChild and the property. Either the peer or
// the window may go first, and each end undoes the tie. registerControlClasses has to run before a
// panel or a spin edit is made.
constexpr wchar_t kPeerProperty[] = L"TavorixPeer";
constexpr wchar_t kPanelClass[] = L"TavorixPanel";
constexpr wchar_t kSpinArrowsClass[] = L"TavorixSpinArrows";
constexpr UINT_PTR kSubclassId = 1;
// Used for both the edit's right margin and the width of the arrows window, so the text stops
// where the arrows begin.
constexpr int kArrowsWidth = 15;

// Gives each child an id of its own, but routing doesn't depend on it: routeToChild finds the peer
// by window handle.
int nextControlId = 100;

// Null for a window without a peer, such as the spin arrows. adopt stores the pointer as a
// ControlWindow*, and it must be read back as that type, because a PanelWindow has two bases and
// its addresses can differ.
ControlWindow* peerOf(HWND window) {
  return static_cast<ControlWindow*>(GetPropW(window, kPeerProperty));
}

// Null means no cursor of its own, and filter then lets WM_SETCURSOR go on to the control.
LPCWSTR cursorResource(platform::Cursor cursor) {
  switch (cursor) {
    case platform::Cursor::HandPoint:
      return IDC_HAND;
    case platform::Cursor::Help:
      return IDC_HELP;
    case platform::Cursor::Default:
      break;
  }
  return nullptr;
}

HWND createChild(const wchar_t* windowClass, const platform::ControlSpec& description, DWORD style,
                 DWORD exStyle, HWND parent) {
  style |= WS_CHILD | WS_CLIPSIBLINGS;
  if (description.visible) style |= WS_VISIBLE;
  if (!description.enabled) style |= WS_DISABLED;
  const std::wstring text = toWide(description.text);
  // For a child window the menu argument carries the control id. A failed creation gives null,
  // which adopt accepts.
  return CreateWindowExW(exStyle, windowClass, text.c_str(), style, description.bounds.left,
                         description.bounds.top, description.bounds.width,
                         description.bounds.height, parent,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(nextControlId++)),
                         GetModuleHandleW(nullptr), nullptr);
}

std::wstring windowText(HWND window) {
  const int length = GetWindowTextLengthW(window);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  // The reported length can exceed what is copied, so the string is cut to the count
  // GetWindowTextW returns; this also drops the extra place for the terminator.
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), length + 1)));
  return text;
}

// Where the focus went from a control of the form whose top-level window is `root`.
platform::FocusLoss focusLoss(HWND root, HWND next) {
  // Windows passes null when the focus leaves for a window it can't name here. Another top-level
  // window of the same program counts as deactivation too.
  if (next == nullptr || GetAncestor(next, GA_ROOT) != root) {
    return {platform::FocusCause::Deactivated, nullptr};
  }
  // The focus may sit in a window inside a control, so the climb stops at the nearest ancestor
  // that has a peer. If none is found below the root, the focus has still moved within the form,
  // to no known control.
  for (HWND at = next; at != nullptr && at != root; at = GetParent(at)) {
    if (peerOf(at) != nullptr) return {platform::FocusCause::Moved, at};
  }
  return {platform::FocusCause::Moved, nullptr};
}

}  // namespace

char32_t altKeyOf(WPARAM key, LPARAM keyData) {
  // The Alt flag is bit 29 of keyData, which is bit 13 of its high word, the 0x2000 of KF_ALTDOWN.
  // WM_SYSCHAR can also arrive without Alt, when no window has the focus.
  if ((HIWORD(keyData) & KF_ALTDOWN) == 0) return 0;
  return static_cast<char32_t>(key);
}

bool routeToChild(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  switch (message) {
    case WM_COMMAND: {
      // lParam is zero when the command comes from a menu or an accelerator, and there is no child
      // to ask.
      ControlWindow* child = lParam != 0 ? peerOf(reinterpret_cast<HWND>(lParam)) : nullptr;
      if (child == nullptr) return false;
      child->notified(HIWORD(wParam));
      result = 0;
      return true;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
      ControlWindow* child = peerOf(reinterpret_cast<HWND>(lParam));
      if (child == nullptr) return false;
      HBRUSH brush = child->colours(reinterpret_cast<HDC>(wParam));
      // A null brush leaves the message to default handling. The spin edit relies on this when
      // disabled, since Windows then sends WM_CTLCOLORSTATIC for it.
      if (brush == nullptr) return false;
      result = reinterpret_cast<LRESULT>(brush);
      return true;
    }
    default:
      return false;
  }
}

// Creates no window: the derived constructor does so in its body, where its own overrides of
// filter and notified are already in force for the messages that adopt sets off. The listener and
// the container are held by reference and must outlive the peer.
ControlWindow::ControlWindow(const platform::ControlSpec& description,
                             platform::ControlListener& listener, Container& container)
    : listener_(listener), container_(container), spec_(description) {}

// The subclass comes off before the window_ member is destroyed, so later messages can't reach an
// object whose derived part is already gone. window_ is empty if creation failed or if the window
// went first.
ControlWindow::~ControlWindow() {
  if (window_) {
    RemoveWindowSubclass(window_.get(), &ControlWindow::subclassProc, kSubclassId);
    RemovePropW(window_.get(), kPeerProperty);
  }
}

void ControlWindow::adopt(HWND window, HFONT font, bool takesFocus) {
  // Set before the subclass goes in, because filter and its overrides read the handle through
  // window_.
  window_.reset(window);
  if (!window_) return;
  SetPropW(window, kPeerProperty, this);
  SetWindowSubclass(window, &ControlWindow::subclassProc, kSubclassId,
                    reinterpret_cast<DWORD_PTR>(this));
  SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  if (!takesFocus) {
    SetWindowPos(window, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
}

void ControlWindow::setText(const std::string& text) {
  spec_.text = text;
  SetWindowTextW(window_.get(), toWide(text).c_str());
}

void ControlWindow::setEnabled(bool enabled) {
  spec_.enabled = enabled;
  EnableWindow(window_.get(), enabled ? TRUE : FALSE);
}

void ControlWindow::setVisible(bool visible) {
  spec_.visible = visible;
  ShowWindow(window_.get(), visible ? SW_SHOWNA : SW_HIDE);
}

void ControlWindow::setFontColor(platform::Color color) {
  spec_.font.color = color;
  // The new colour is picked up when the control repaints and asks for its colours again.
  InvalidateRect(window_.get(), nullptr, TRUE);
}

void ControlWindow::setFocus() {
  // The window losing the focus gets WM_KILLFOCUS during this call, so its peer reports the loss
  // before this returns.
  SetFocus(window_.get());
}

HBRUSH ControlWindow::colours(HDC dc) {
  SetTextColor(dc, spec_.font.color);
  // Lets the container's brush show behind the letters; the brush stays the container's own.
  SetBkMode(dc, TRANSPARENT);
  return container_.background();
}

// Returning true ends the message with result as the answer; returning false passes it to the
// control. Overrides hand what they don't treat to this one.
bool ControlWindow::filter(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  switch (message) {
    case WM_KEYDOWN:
      if (wParam == VK_RETURN) {
        shielded([this] { listener_.nativeKeyDown(platform::Key::Enter); });
        result = 0;
        return true;
      }
      if (wParam == VK_TAB) {
        // No dialog manager: the toolkit moves the focus.
        const bool back = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
        const platform::Key key = back ? platform::Key::BackTab : platform::Key::Tab;
        shielded([this, key] { listener_.nativeKeyDown(key); });
        result = 0;
        return true;
      }
      return false;
    case WM_KILLFOCUS: {
      const platform::FocusLoss loss =
          focusLoss(GetAncestor(window_.get(), GA_ROOT), reinterpret_cast<HWND>(wParam));
      shielded([this, &loss] { listener_.nativeFocusLost(loss); });
      // The loss is reported first, then the control still gets the message to do its own focus
      // work.
      return false;
    }
    case WM_CHAR:
      // Enter and Tab were handled as keys; the control would only beep at them.
      if (wParam == L'\r' || wParam == L'\t') {
        result = 0;
        return true;
      }
      return false;
    case WM_SYSCHAR: {
      const char32_t key = altKeyOf(wParam, lParam);
      bool taken = false;
      if (key != 0) shielded([this, key, &taken] { taken = container_.altKey(key); });
      // An Alt key nobody took goes on to default handling, which keeps system keys such as
      // Alt+Space working.
      if (!taken) return false;
      result = 0;
      return true;
    }
    case WM_SETCURSOR:
      if (LPCWSTR cursor = cursorResource(spec_.cursor); cursor != nullptr) {
        SetCursor(LoadCursorW(nullptr, cursor));
        result = TRUE;
        return true;
      }
      // Default handling offers the message to the parent first, so a panel's cursor can also hold
      // over children that have none of their own.
      return false;
    default:
      return false;
  }
}

LRESULT CALLBACK ControlWindow::subclassProc(HWND window, UINT message, WPARAM wParam,
                                             LPARAM lParam, UINT_PTR, DWORD_PTR self) {
  auto* peer = reinterpret_cast<ControlWindow*>(self);
  // Reached while the peer still lives, as its destructor removes the subclass beforehand.
  // Releasing the handle keeps that destructor from touching a dead window, and the peer's
  // window() is null from here on.
  if (message == WM_NCDESTROY) {
    // The parent went first and took this window with it.
    RemoveWindowSubclass(window, &ControlWindow::subclassProc, kSubclassId);
    RemovePropW(window, kPeerProperty);
    (void)peer->window_.release();
    return DefSubclassProc(window, message, wParam, lParam);
  }
  LRESULT result = 0;
  if (peer->filter(message, wParam, lParam, result)) return result;
  return DefSubclassProc(window, message, wParam, lParam);
}

PanelWindow::PanelWindow(const platform::ControlSpec& description,
                         platform::ControlListener& listener, Container& container, HFONT font)
    : ControlWindow(description, listener, container) {
  // Made before the window exists, so the first erase already finds the right colour.
  if (description.hasBackground) brush_.reset(CreateSolidBrush(description.background));
  adopt(createChild(kPanelClass, description, WS_CLIPCHILDREN, WS_EX_CONTROLPARENT,
                    container.window()),
        font, false);
}

HBRUSH PanelWindow::background() const {
  // The system's brush must not be deleted, so it is returned directly and not put in brush_,
  // which owns what it holds.
  return brush_ ? brush_.get() : GetSysColorBrush(COLOR_BTNFACE);
}

bool PanelWindow::filter(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  switch (message) {
    // The panel class is registered without a background brush, so this is where the background
    // gets painted; 1 tells Windows it is done.
    case WM_ERASEBKGND: {
      RECT area;
      GetClientRect(window(), &area);
      FillRect(reinterpret_cast<HDC>(wParam), &area, background());
      result = 1;
      return true;
    }
    case WM_PAINT: {
      PAINTSTRUCT paint;
      // BeginPaint sends any pending erase first, so the edge lands on top of the background. The
      // pair is needed even when nothing is drawn: without it the area stays invalid and WM_PAINT
      // keeps coming.
      HDC dc = BeginPaint(window(), &paint);
      RECT area;
      GetClientRect(window(), &area);
      // Outer and inner bevel both lowered.
      if (spec_.lowered) DrawEdge(dc, &area, EDGE_SUNKEN, BF_RECT);
      EndPaint(window(), &paint);
      result = 0;
      return true;
    }
    default:
      // The panel is the parent of its controls, so their notifications and colour requests arrive
      // here and are routed before the panel's own handling.
      if (routeToChild(message, wParam, lParam, result)) return true;
      return ControlWindow::filter(message, wParam, lParam, result);
  }
}

LabelWindow::LabelWindow(const platform::ControlSpec& description,
                         platform::ControlListener& listener, Container& container, HFONT font)
    : ControlWindow(description, listener, container), font_(font) {
  // Without SS_NOTIFY a static sends no STN_CLICKED, and notified would have nothing to report.
  adopt(createChild(WC_STATICW, description, SS_LEFTNOWORDWRAP | SS_NOTIFY, 0, container.window()),
        font, false);
  fitToText();
}

void LabelWindow::setText(const std::string& text) {
  ControlWindow::setText(text);
  // Comes after the base call, which stores the text in spec_ that the measuring reads.
  fitToText();
}

void LabelWindow::fitToText() {
  if (!spec_.autoSize) return;
  const std::wstring text = toWide(spec_.text);
  WindowDc dc(window());
  if (dc.get() == nullptr) return;
  // A fresh device context doesn't carry the control's font, so it is selected for measuring and
  // the old one put back before the context is given up.
  const HGDIOBJ previous = SelectObject(dc.get(), font_);
  SIZE size{};
  // An empty text still takes a line's height, as a sized label keeps it.
  const bool measured =
      GetTextExtentPoint32W(dc.get(), text.empty() ? L" " : text.c_str(),
                            text.empty() ? 1 : static_cast<int>(text.size()), &size) != 0;
  SelectObject(dc.get(), previous);
  if (!measured) return;
  // The space was measured for its height alone: if it is 3 by 13, the empty label becomes 0 by
  // 13.
  if (text.empty()) size.cx = 0;
  SetWindowPos(window(), nullptr, 0, 0, size.cx, size.cy,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void LabelWindow::notified(WORD code) {
  if (code == STN_CLICKED) shielded([this] { listener_.nativeClick(); });
}

ButtonWindow::ButtonWindow(const platform::ControlSpec& description,
                           platform::ControlListener& listener, Container& container, HFONT font)
    : ControlWindow(description, listener, container) {
  DWORD style = WS_TABSTOP;
  if (description.kind == platform::ControlKind::CheckBox) {
    // Not the automatic style: a click sends BN_CLICKED but leaves the mark as it is, until the
    // toolkit calls setChecked.
    style |= BS_CHECKBOX;
  } else {
    style |= description.isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
  }
  adopt(createChild(WC_BUTTONW, description, style, 0, container.window()), font, true);
  if (description.kind == platform::ControlKind::CheckBox) setChecked(description.checked);
}

void ButtonWindow::setChecked(bool checked) {
  spec_.checked = checked;
  // BM_SETCHECK sends no BN_CLICKED, so setting the state isn't reported back as a click.
  SendMessageW(window(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void ButtonWindow::notified(WORD code) {
  if (code == BN_CLICKED) shielded([this] { listener_.nativeClick(); });
}

SpinEditWindow::SpinEditWindow(const platform::ControlSpec& description,
                               platform::ControlListener& listener, Container& container,
                               HFONT font)
    : ControlWindow(description, listener, container) {
  adopt(createChild(WC_EDITW, description, WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL | WS_CLIPCHILDREN,
                    WS_EX_CLIENTEDGE, container.window()),
        font, true);
  if (!window()) return;
  // Zero is skipped and leaves the control's default limit in place.
  if (description.maxLength > 0) SendMessageW(window(), EM_SETLIMITTEXT, description.maxLength, 0);
  RECT area;
  GetClientRect(window(), &area);
  SendMessageW(window(), EM_SETMARGINS, EC_RIGHTMARGIN, MAKELPARAM(0, kArrowsWidth));
  DWORD style = WS_CHILD | WS_VISIBLE;
  if (!description.enabled) style |= WS_DISABLED;
  // The arrows are a child of the edit, placed in its client area: with 60 by 20 inside, they
  // start at x 45 and are 15 wide and 20 high. WS_CLIPCHILDREN on the edit keeps it from painting
  // over them.
  arrows_.reset(CreateWindowExW(0, kSpinArrowsClass, L"", style, area.right - kArrowsWidth, 0,
                                kArrowsWidth, area.bottom, window(), nullptr,
                                GetModuleHandleW(nullptr), nullptr));
  // Until this is set, arrowsProc gives every message, including those sent during creation, to
  // default handling.
  SetWindowLongPtrW(arrows_.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

SpinEditWindow::~SpinEditWindow() {
  // The arrows go first; losing the capture then must not report to a toolkit in teardown.
  if (arrows_) SetWindowLongPtrW(arrows_.get(), GWLP_USERDATA, 0);
}

void SpinEditWindow::setText(const std::string& text) {
  // SetWindowTextW makes the edit send EN_CHANGE before it returns; the flag keeps notified from
  // reporting the toolkit's own text as an edit by the user.
  writing_ = true;
  ControlWindow::setText(text);
  writing_ = false;
}

void SpinEditWindow::setEnabled(bool enabled) {
  ControlWindow::setEnabled(enabled);
  // The arrows need their own disabled state, because paintArrows asks that window and not the
  // edit.
  EnableWindow(arrows_.get(), enabled ? TRUE : FALSE);
  // A press under way ends here, so the listener gets the release that matches it.
  if (!enabled) releaseArrow();
}

void SpinEditWindow::notified(WORD code) {
  // Covers whatever changes the text from the user's side, including accepted characters and the
  // result of paste.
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
  // Clamped in this order so that start <= end <= length holds, which substr below needs.
  end = std::min<DWORD>(end, static_cast<DWORD>(current.size()));
  start = std::min(start, end);
  // The characters that remain once the selection is replaced: with "12345" and "34" selected,
  // start is 2, end is 4 and kept is 5 - 2 = 3.
  const int kept = characterCount(current) - characterCount(current.substr(start, end - start));
  std::string inserted;
  shielded([&] { inserted = listener_.nativePaste(toUtf8(pasted), kept); });
  // An empty answer still removes the selection. TRUE makes the change undoable, and the EN_CHANGE
  // it causes reports the new text through notified.
  SendMessageW(window(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(toWide(inserted).c_str()));
}

bool SpinEditWindow::filter(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (message == WM_PASTE) {
    paste();
    result = 0;
    return true;
  }
  // Withheld from the edit, which would move its caret on these keys.
  if (message == WM_KEYDOWN && (wParam == VK_UP || wParam == VK_DOWN)) {
    const platform::Key key = wParam == VK_UP ? platform::Key::Up : platform::Key::Down;
    shielded([this, key] { listener_.nativeKeyDown(key); });
    result = 0;
    return true;
  }
  if (message == WM_CHAR && wParam != L'\r' && wParam != L'\t') {
    const auto unit = static_cast<wchar_t>(wParam);
    // A character beyond 16 bits comes in two messages; it is asked about once, whole.
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      highSurrogate_ = unit;
      result = 0;
      return true;
    }
    char32_t character = unit;
    const wchar_t high = highSurrogate_;
    highSurrogate_ = 0;
    if (unit >= 0xDC00 && unit <= 0xDFFF) {
      // A low half with no high half before it is swallowed without asking the listener.
      if (high == 0) return true;
      // For U+1F600 the halves are D83D and DE00: 0x3D shifted by 10 gives 0xF400, and adding
      // 0x200 and 0x10000 makes 0x1F600.
      character = 0x10000 + ((static_cast<char32_t>(high) - 0xD800) << 10) + (unit - 0xDC00);
    }
    bool accepted = false;
    shielded([this, character, &accepted] { accepted = listener_.nativeCharTyped(character); });
    // The edit needs both halves, high one first. Calling DefSubclassProc directly passes them
    // below this filter, so the listener isn't asked again; it works because filter runs inside
    // subclassProc.
    if (accepted && high != 0) DefSubclassProc(window(), WM_CHAR, high, lParam);
    if (accepted) result = DefSubclassProc(window(), WM_CHAR, wParam, lParam);
    return true;
  }
  return ControlWindow::filter(message, wParam, lParam, result);
}

// step is 1 for up and -1 for down; a press while one is held is ignored. The capture makes the
// button's release arrive even when the mouse has left the arrows. The listener is told last,
// after the focus has moved and any control that lost it has reported.
void SpinEditWindow::pressArrow(int step) {
  if (heldStep_ != 0) return;
  heldStep_ = step;
  SetFocus(window());
  SetCapture(arrows_.get());
  InvalidateRect(arrows_.get(), nullptr, FALSE);
  shielded([this, step] { listener_.nativeSpinButton(step, true); });
}

void SpinEditWindow::releaseArrow() {
  if (heldStep_ == 0) return;
  const int step = heldStep_;
  // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED to the arrows and so calls this
  // method again; the second call finds 0 and returns, and the release is reported once.
  heldStep_ = 0;
  if (GetCapture() == arrows_.get()) ReleaseCapture();
  InvalidateRect(arrows_.get(), nullptr, FALSE);
  shielded([this, step] { listener_.nativeSpinButton(step, false); });
}

void SpinEditWindow::paintArrows(HWND arrows) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(arrows, &paint);
  RECT area;
  GetClientRect(arrows, &area);
  RECT up = area;
  // The same split as the hit test in arrowsProc: at height 21, rows 0 to 9 are up and 10 to 20
  // are down.
  up.bottom = area.bottom / 2;
  RECT down = area;
  down.top = up.bottom;
  const UINT disabled = IsWindowEnabled(arrows) ? 0 : DFCS_INACTIVE;
  DrawFrameControl(dc, &up, DFC_SCROLL,
                   DFCS_SCROLLUP | disabled | (heldStep_ > 0 ? DFCS_PUSHED : 0));
  DrawFrameControl(dc, &down, DFC_SCROLL,
                   DFCS_SCROLLDOWN | disabled | (heldStep_ < 0 ? DFCS_PUSHED : 0));
  EndPaint(arrows, &paint);
}

LRESULT CALLBACK SpinEditWindow::arrowsProc(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam) {
  auto* peer = reinterpret_cast<SpinEditWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (peer == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  switch (message) {
    case WM_LBUTTONDOWN:
    // The class has CS_DBLCLKS, so the second of two quick presses arrives as a double click and
    // has to count as a press as well.
    case WM_LBUTTONDBLCLK: {
      RECT area;
      GetClientRect(window, &area);
      peer->pressArrow(GET_Y_LPARAM(lParam) < area.bottom / 2 ? 1 : -1);
      return 0;
    }
    case WM_LBUTTONUP:
    // Losing the capture to another window ends the press just as letting go of the button does.
    case WM_CAPTURECHANGED:
      peer->releaseArrow();
      return 0;
    case WM_PAINT:
      peer->paintArrows(window);
      return 0;
    case WM_ENABLE:
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    case WM_NCDESTROY:
      // Reached with a peer when the edit is destroyed before it, taking the arrows along; the
      // handle is given up so that the peer won't destroy it again.
      SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      (void)peer->arrows_.release();
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

// instance has to be the module GetModuleHandleW(nullptr) gives, since the windows are created
// with that one and Windows looks these classes up by module.
void registerControlClasses(HINSTANCE instance) {
  WNDCLASSEXW panel = {};
  panel.cbSize = sizeof panel;
  // The panel's behaviour comes from the subclass that adopt installs, so default handling is
  // enough here.
  panel.lpfnWndProc = DefWindowProcW;
  panel.hInstance = instance;
  panel.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  panel.lpszClassName = kPanelClass;
  RegisterClassExW(&panel);

  // No background brush: paintArrows covers the whole area with its two halves, which is also why
  // the arrows are invalidated without erasing.
  WNDCLASSEXW arrows = {};
  arrows.cbSize = sizeof arrows;
  arrows.style = CS_DBLCLKS;
  arrows.lpfnWndProc = &SpinEditWindow::arrowsProc;
  arrows.hInstance = instance;
  arrows.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  arrows.lpszClassName = kSpinArrowsClass;
  RegisterClassExW(&arrows);
}

}  // namespace win32
