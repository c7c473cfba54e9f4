// The control peers' common ground: the child window's making and subclass, the keys every
// control reports (Enter, Tab, Alt and a key), where a lost focus went, the mouse cursor, and the
// routing of a child's notifications and colours to its peer.
#include "platform/win32/control_window.h"

#include <commctrl.h>

#include "platform/win32/shield.h"
#include "platform/win32/text.h"

namespace win32 {

namespace {

// adopt stores the peer's address on its window under this name, and peerOf reads it back. A
// window without the property yields null, which is how the code tells its own controls from
// others.
constexpr wchar_t kPeerProperty[] = L"TavorixPeer";
constexpr UINT_PTR kSubclassId = 1;

// Ids count up and are not reused. Routing goes by window handle, so nothing here looks a control
// up by its id.
int nextControlId = 100;

ControlWindow* peerOf(HWND window) {
  return static_cast<ControlWindow*>(GetPropW(window, kPeerProperty));
}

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

// Where the focus went from a control of the form whose top-level window is `root`.
platform::FocusLoss focusLoss(HWND root, HWND next) {
  // Null means that no window of this thread's queue takes the focus over. A different root means
  // another top-level window, such as a message box; both count as the form losing activation.
  if (next == nullptr || GetAncestor(next, GA_ROOT) != root) {
    return {platform::FocusCause::Deactivated, nullptr};
  }
  // The focus may land on a window nested inside a control, so the climb stops at the nearest
  // ancestor that has a peer. If it reaches the root without one, the focus moved within the form
  // but to no known control.
  for (HWND at = next; at != nullptr && at != root; at = GetParent(at)) {
    if (peerOf(at) != nullptr) return {platform::FocusCause::Moved, at};
  }
  return {platform::FocusCause::Moved, nullptr};
}

}  // namespace

HWND createChildWindow(const wchar_t* windowClass, const platform::ControlSpec& description,
                       DWORD style, DWORD exStyle, Container& container) {
  style |= WS_CHILD | WS_CLIPSIBLINGS;
  if (description.visible) style |= WS_VISIBLE;
  if (!description.enabled) style |= WS_DISABLED;
  const std::wstring text = toWide(description.text);
  const RECT box = container.scale().toDevice(description.bounds);
  return CreateWindowExW(exStyle, windowClass, text.c_str(), style, box.left, box.top,
                         box.right - box.left, box.bottom - box.top, container.window(),
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(nextControlId++)),
                         GetModuleHandleW(nullptr), nullptr);
}

void rescaleControls(HWND window) {
  EnumChildWindows(
      window,
      [](HWND child, LPARAM) -> BOOL {
        if (ControlWindow* peer = peerOf(child); peer != nullptr) peer->rescale();
        return TRUE;
      },
      0);
}

// The buffer has room for the terminator, and the text is then cut to the count really copied. For
// "Save" the length is 4, the buffer 5 and the result 4 characters. The reported length may exceed
// the real one, so the second count decides.
std::wstring windowText(HWND window) {
  const int length = GetWindowTextLengthW(window);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), length + 1)));
  return text;
}

// Bit 29 of keyData tells whether Alt was down, and KF_ALTDOWN is that bit within the high word.
// Without Alt the answer is 0, which filter takes as no key.
char32_t altKeyOf(WPARAM key, LPARAM keyData) {
  if ((HIWORD(keyData) & KF_ALTDOWN) == 0) return 0;
  return static_cast<char32_t>(key);
}

// For the window procedure of a parent, which receives its children's messages. False leaves
// result untouched and the message still to be handled.
bool routeToChild(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  switch (message) {
    case WM_COMMAND: {
      // Menu and accelerator commands come with a zero lParam and are not a child's.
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
      // Without a brush the default colours apply.
      if (brush == nullptr) return false;
      result = reinterpret_cast<LRESULT>(brush);
      return true;
    }
    default:
      return false;
  }
}

// No window exists yet: the derived constructor makes it and hands it to adopt.
ControlWindow::ControlWindow(const platform::ControlSpec& description,
                             platform::ControlListener& listener, Container& container)
    : listener_(listener), container_(container), spec_(description) {}

ControlWindow::~ControlWindow() {
  if (annotated_) annotations().forget(window_.get());
  if (window_) {
    RemoveWindowSubclass(window_.get(), &ControlWindow::subclassProc, kSubclassId);
    RemovePropW(window_.get(), kPeerProperty);
  }
}

// Takes ownership of the window. A null one leaves the peer without a window and raises no error.
void ControlWindow::adopt(HWND window, HFONT font, bool takesFocus) {
  window_.reset(window);
  if (!window_) return;
  SetPropW(window, kPeerProperty, this);
  SetWindowSubclass(window, &ControlWindow::subclassProc, kSubclassId,
                    reinterpret_cast<DWORD_PTR>(this));
  SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  // A new child window goes below its siblings; what takes the focus is lifted over them.
  SetWindowPos(window, takesFocus ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void ControlWindow::annotate(const WindowAnnotation& annotation) {
  if (!window_) return;
  annotations().annotate(window_.get(), annotation);
  annotated_ = true;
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
  // SW_SHOWNA shows the control without activating it, so the focus stays where it is.
  ShowWindow(window_.get(), visible ? SW_SHOWNA : SW_HIDE);
}

void ControlWindow::setFontColor(platform::Color color) {
  spec_.font.color = color;
  // The colour is applied only while painting: the repaint makes the control ask its parent, and
  // routeToChild leads that to colours.
  InvalidateRect(window_.get(), nullptr, TRUE);
}

void ControlWindow::setFocus() {
  SetFocus(window_.get());
}

void ControlWindow::setPointerCapture(bool captured) {
  if (captured) {
    // Capture is released only while this window holds it, so a late call cannot take it from
    // another control.
    SetCapture(window_.get());
  } else if (GetCapture() == window_.get()) {
    ReleaseCapture();
  }
}

void ControlWindow::rescale() {
  const RECT box = container_.scale().toDevice(spec_.bounds);
  SetWindowPos(window(), nullptr, box.left, box.top, box.right - box.left, box.bottom - box.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
  SendMessageW(window(), WM_SETFONT, reinterpret_cast<WPARAM>(container_.fontFor(spec_.font)),
               TRUE);
}

HBRUSH ControlWindow::colours(HDC dc) {
  SetTextColor(dc, spec_.font.color);
  // Text is drawn without a box of its own, letting the container's background show behind it.
  SetBkMode(dc, TRANSPARENT);
  return container_.background();
}
// True ends the message here with result as its answer; false passes it on to the control's own
// procedure.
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
    // Reported but not consumed: the control itself must still see the loss, for instance to
    // remove its caret. wParam is the window that gets the focus.
    case WM_KILLFOCUS: {
      const platform::FocusLoss loss =
          focusLoss(GetAncestor(window_.get(), GA_ROOT), reinterpret_cast<HWND>(wParam));
      shielded([this, &loss] { listener_.nativeFocusLost(loss); });
      return false;
    }
    // Consuming the key-down does not stop its character, which was already queued when the
    // message was translated.
    case WM_CHAR:
      // Enter and Tab were handled as keys; the control would only beep at them.
      if (wParam == L'\r' || wParam == L'\t') {
        result = 0;
        return true;
      }
      return false;
    case WM_SYSCHAR: {
      const char32_t key = altKeyOf(wParam, lParam);
      // Stays false when Alt is not down, so the key then goes on to the default handling.
      bool taken = false;
      if (key != 0) shielded([this, key, &taken] { taken = container_.altKey(key); });
      if (!taken) return false;
      result = 0;
      return true;
    }
    case WM_SETCURSOR:
      if (LPCWSTR cursor = cursorResource(spec_.cursor); cursor != nullptr) {
        SetCursor(LoadCursorW(nullptr, cursor));
        // TRUE stops further cursor handling, which would set the class cursor again. The Default
        // cursor has no resource here and is left to that handling.
        result = TRUE;
        return true;
      }
      return false;
    default:
      return false;
  }
}

LRESULT CALLBACK ControlWindow::subclassProc(HWND window, UINT message, WPARAM wParam,
                                             LPARAM lParam, UINT_PTR, DWORD_PTR self) {
  auto* peer = reinterpret_cast<ControlWindow*>(self);
  // Reached only when something other than the peer destroys the window, as the destructor removes
  // this subclass first. The handle is released, not destroyed again, and the peer lives on
  // without a window.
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

}  // namespace win32
