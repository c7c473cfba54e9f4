// The Win32 windowing under Wine held to the keyboard rules every backend keeps (needs a
// display): keys go to the focused window as the message loop would deliver them.
#include "contract/windowing_contract.h"

#include <windows.h>

#include <cstring>
#include <stdexcept>

#include "platform/win32/text.h"
#include "platform/win32/win32_platform.h"

namespace contract {

namespace {

// WM_SYSCHAR's key data with Alt held.
constexpr LPARAM kAltDown = LPARAM{1} << 29;

void setShift(bool down) {
  BYTE keys[256] = {};
  GetKeyboardState(keys);
  keys[VK_SHIFT] = down ? 0x80 : 0;
  SetKeyboardState(keys);
}

BOOL CALLBACK answerBox(HWND window, LPARAM found) {
  wchar_t name[16] = {};
  GetClassNameW(window, name, 16);
  if (std::wcscmp(name, L"#32770") != 0 || !IsWindowVisible(window)) return TRUE;
  PostMessageW(window, WM_COMMAND, IDOK, 0);
  *reinterpret_cast<bool*>(found) = true;
  return FALSE;
}

// Runs inside the box's own loop until the box is there to answer.
void CALLBACK answerBoxWhenOpen(HWND, UINT, UINT_PTR timer, DWORD) {
  bool found = false;
  EnumThreadWindows(GetCurrentThreadId(), &answerBox, reinterpret_cast<LPARAM>(&found));
  if (found) KillTimer(nullptr, timer);
}

// Runs inside the menu's own loop, which it ends.
void CALLBACK dismissMenu(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  EndMenu();
}

}  // namespace

class Win32WindowingBackend {
 public:
  platform::Platform& platform() { return platform_; }

  void settle() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  platform::NativeHandle focus() { return GetFocus(); }
  void pressTab(bool shift) {
    setShift(shift);
    SendMessageW(focused(), WM_KEYDOWN, VK_TAB, 0);
    setShift(false);
    settle();
  }
  void pressAlt(char32_t key) {
    SendMessageW(focused(), WM_SYSCHAR, static_cast<WPARAM>(key), kAltDown);
    settle();
  }
  void type(const std::string& text) {
    for (const wchar_t unit : win32::toWide(text)) SendMessageW(focused(), WM_CHAR, unit, 1);
    settle();
  }
  void paste(const std::string& text) {
    HWND edit = focused();
    const std::wstring wide = win32::toWide(text);
    if (!OpenClipboard(edit)) throw std::runtime_error("the clipboard cannot be opened");
    EmptyClipboard();
    const std::size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    std::memcpy(GlobalLock(memory), wide.c_str(), bytes);
    GlobalUnlock(memory);
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
    const LRESULT end = GetWindowTextLengthW(edit);
    SendMessageW(edit, EM_SETSEL, end, end);
    SendMessageW(edit, WM_PASTE, 0, 0);
    settle();
  }
  void closeNextBox() { SetTimer(nullptr, 0, 100, &answerBoxWhenOpen); }
  void closeNextMenu() { SetTimer(nullptr, 0, 150, &dismissMenu); }

 private:
  static HWND focused() {
    HWND focus = GetFocus();
    if (focus == nullptr) throw std::logic_error("no window has the focus");
    return focus;
  }

  win32::Win32Platform platform_;
};

INSTANTIATE_TYPED_TEST_SUITE_P(Win32Contract, WindowingContract, Win32WindowingBackend);

}  // namespace contract
