// Form peer: caption, place, visibility, the menu bar, hints, and the messages the toolkit hears
// of (close, end of session, move, the tray callback, a new taskbar); no resizing, no MDI.
#include "platform/win32/form.h"

#include <commctrl.h>

#include <stdexcept>

#include "platform/win32/application_window.h"
#include "platform/win32/dpi.h"
#include "platform/win32/icon.h"
#include "platform/win32/menu.h"
#include "platform/win32/shield.h"
#include "platform/win32/text.h"
#include "platform/win32/tray.h"
#include "platform/win32/window_procedure.h"
#include "platform/win32/windowing.h"

namespace win32 {

namespace {

// A single border, the system menu and the minimise box; no maximise, no sizing.
constexpr DWORD kFormStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD kFormExStyle = WS_EX_CONTROLPARENT;

}  // namespace

Win32Form::Win32Form(Win32Windowing& windowing, const platform::FormSpec& description,
                     platform::FormListener& listener)
    : windowing_(windowing),
      application_(windowing.applicationWindow()),
      listener_(listener),
      clientWidth_(description.clientWidth),
      clientHeight_(description.clientHeight),
      scale_(systemDpi()) {
  RECT frame = {0, 0, scale_.toDevice(clientWidth_), scale_.toDevice(clientHeight_)};
  frameForDpi(frame, kFormStyle, false, kFormExStyle, scale_.dpi());
  const std::wstring caption = toWide(description.caption);
  // Never WS_VISIBLE: the toolkit shows the form when it is asked to. Owned, so the taskbar
  // button is the application window's, not the form's.
  // The window procedure takes ownership of the handle as the window is made.
  CreateWindowExW(kFormExStyle, kFormClass, caption.c_str(), kFormStyle, description.position.x,
                  description.position.y, frame.right - frame.left, frame.bottom - frame.top,
                  application_.window(), nullptr, GetModuleHandleW(nullptr), this);
  if (!window_) throw std::runtime_error("cannot create the main window (is there a display?)");
  application_.setMainForm(window());
  // The screen at the stored place may have another dpi than the system's.
  if (const int dpi = dpiOfWindow(window()); dpi != scale_.dpi()) {
    scale_ = LayoutScale(dpi);
    fitClientArea();
  }

  icon_ = makeIcon(description.icon);
  HICON icon = icon_ ? icon_.get() : LoadIconW(GetModuleHandleW(nullptr), L"MAINICON");
  SendMessageW(window(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
  SendMessageW(window(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));

  tooltip_.reset(CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                 WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                                 CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window(), nullptr,
                                 GetModuleHandleW(nullptr), nullptr));
  if (tooltip_) SendMessageW(tooltip_.get(), TTM_SETMAXTIPWIDTH, 0, 400);
}

Win32Form::~Win32Form() {
  // The menu bar belongs to its peer, not to the window that shows it.
  if (window_) SetMenu(window(), nullptr);
  if (menuBar_ != nullptr) menuBar_->formGone();
  windowing_.formDestroyed(*this);
  if (window_) {
    application_.setMainForm(nullptr);
    application_.formHidden();
  }
  tooltip_.reset();
  detachOwner(window());
}

void Win32Form::setCaption(const std::string& caption) {
  SetWindowTextW(window(), toWide(caption).c_str());
}

void Win32Form::setPosition(platform::Point topLeft) {
  SetWindowPos(window(), nullptr, topLeft.x, topLeft.y, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Form::setVisible(bool visible) {
  if (!visible) {
    // The button first: hidden, it cannot be what the activation falls back to.
    application_.formHidden();
    ShowWindow(window(), SW_HIDE);
    return;
  }
  application_.formShown();
  ShowWindow(window(), IsIconic(window()) ? SW_RESTORE : SW_SHOW);
  SetForegroundWindow(window());
}

platform::Rect Win32Form::frame() const {
  RECT frame = {};
  if (!GetWindowRect(window_.get(), &frame)) return {};
  return {frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top};
}

void Win32Form::attachMenuBar(Win32Menu* menu) {
  menuBar_ = menu;
  SetMenu(window(), menu->menu());
  fitClientArea();
}

void Win32Form::detachMenuBar(Win32Menu* menu) {
  if (menuBar_ != menu) return;
  if (window_) SetMenu(window(), nullptr);
  menuBar_ = nullptr;
  fitClientArea();
}

HFONT Win32Form::fontFor(const platform::Font& font) {
  return windowing_.font(font, scale_);
}

void Win32Form::dpiChanged(int dpi, const RECT& suggested) {
  scale_ = LayoutScale(dpi);
  SetWindowPos(window(), nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  rescaleControls(window());
  fitClientArea();
  listener_.nativeScaleChanged();
}

void Win32Form::fitClientArea() {
  if (!window_) return;
  const int clientWidth = scale_.toDevice(clientWidth_);
  const int clientHeight = scale_.toDevice(clientHeight_);
  RECT frame = {0, 0, clientWidth, clientHeight};
  frameForDpi(frame, kFormStyle, GetMenu(window()) != nullptr, kFormExStyle, scale_.dpi());
  SetWindowPos(window(), nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // A menu bar that wraps onto a second line takes more than the computed height.
  RECT client;
  GetClientRect(window(), &client);
  const int missing = clientHeight - (client.bottom - client.top);
  if (missing != 0) {
    SetWindowPos(window(), nullptr, 0, 0, frame.right - frame.left,
                 frame.bottom - frame.top + missing, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void Win32Form::addHint(HWND tool, const std::string& hint) {
  if (!tooltip_ || tool == nullptr || hint.empty()) return;
  std::wstring text = toWide(hint);
  TTTOOLINFOW info = {};
  info.cbSize = TTTOOLINFOW_V1_SIZE;
  info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  info.hwnd = GetParent(tool);
  info.uId = reinterpret_cast<UINT_PTR>(tool);
  info.lpszText = text.data();
  SendMessageW(tooltip_.get(), TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
}

void Win32Form::setHintHidePause(int milliseconds) {
  if (tooltip_) {
    SendMessageW(tooltip_.get(), TTM_SETDELAYTIME, TTDT_AUTOPOP, MAKELPARAM(milliseconds, 0));
  }
}

bool Win32Form::altKey(char32_t key) {
  bool taken = false;
  shielded([this, key, &taken] { taken = listener_.nativeAltKey(key); });
  return taken;
}

void Win32Form::focusControl() {
  if (lastFocus_ != nullptr && IsChild(window(), lastFocus_)) {
    SetFocus(lastFocus_);
    return;
  }
  shielded([this] { listener_.nativeFocusWanted(); });
}

LRESULT Win32Form::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT routed = 0;
  if (routeToChild(message, wParam, lParam, routed)) return routed;
  if (menuPicture(message, lParam, scale_.dpi())) return TRUE;
  if (message == windowing_.taskbarCreatedMessage() && message != 0) {
    trayAreaRecreated();
    shielded([this] { listener_.nativeTrayRecreated(); });
    return 0;
  }
  if (message == trayCallbackMessage() && message != 0) {
    const auto mouseMessage = static_cast<std::uint32_t>(LOWORD(lParam));
    shielded([this, mouseMessage] { listener_.nativeTrayCallback(mouseMessage); });
    return 0;
  }
  switch (message) {
    case WM_CLOSE:
      // The toolkit decides; the window is destroyed only with its peer.
      shielded([this] { listener_.nativeCloseRequested(); });
      return 0;
    case WM_QUERYENDSESSION: {
      bool mayEnd = true;
      shielded([this, &mayEnd] { mayEnd = listener_.nativeQueryEndSession(); });
      return mayEnd ? TRUE : FALSE;
    }
    case WM_MOVE: {
      if (IsIconic(window())) return 0;
      RECT frame;
      GetWindowRect(window(), &frame);
      const platform::Point topLeft{frame.left, frame.top};
      shielded([this, topLeft] { listener_.nativeMoved(topLeft); });
      return 0;
    }
    case WM_COMMAND:
      // A menu bar item; the menu has closed by now.
      if (lParam == 0 && HIWORD(wParam) == 0 && menuBar_ != nullptr) {
        menuBar_->chosen(LOWORD(wParam));
        return 0;
      }
      break;
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus != nullptr && IsChild(window(), focus)) lastFocus_ = focus;
      } else if (HIWORD(wParam) == 0) {
        focusControl();
      }
      return 0;
    case WM_SETFOCUS:
      focusControl();
      return 0;
    case WM_DPICHANGED: {
      const int dpi = HIWORD(wParam);
      const RECT suggested = *reinterpret_cast<const RECT*>(lParam);
      shielded([this, dpi, &suggested] { dpiChanged(dpi, suggested); });
      return 0;
    }
    case WM_SYSCHAR:
      // No control had the focus; the form's mnemonics come before the menu bar's.
      if (const char32_t key = altKeyOf(wParam, lParam); key != 0 && altKey(key)) return 0;
      break;
    case WM_SYSCOMMAND:
      // The program minimises as a whole: the form hides with the application window, whose
      // button stays on the taskbar to restore both. The toolkit still counts the form as shown.
      if ((wParam & 0xFFF0) == SC_MINIMIZE) {
        application_.minimise();
        return 0;
      }
      break;
    default:
      break;
  }
  return DefWindowProcW(window(), message, wParam, lParam);
}

void Win32Form::registerClass(HINSTANCE instance) {
  WNDCLASSEXW windowClass = {};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = &windowProcedure<Win32Form, &Win32Form::window_, &Win32Form::handle>;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconW(instance, L"MAINICON");
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = kFormClass;
  RegisterClassExW(&windowClass);
}

}  // namespace win32
