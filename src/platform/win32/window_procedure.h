// The plumbing every window class of ours shares. The object behind a window is passed to
// CreateWindowExW and kept in the window's user data from the first message on; it owns the
// window through a UniqueWindow member, which lets go of the handle when the system destroys the
// window itself (its parent or owner went first). The object's destructor calls detachOwner
// before the window goes, so that no message reaches an object half torn down.
#pragma once

#include <windows.h>

#include "platform/win32/handles.h"

namespace win32 {

template <typename Owner, UniqueWindow Owner::*Window,
          LRESULT (Owner::*Handle)(UINT, WPARAM, LPARAM)>
LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* owner = static_cast<Owner*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    if (owner != nullptr) {
      (owner->*Window).reset(window);
      SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
    }
  }
  auto* owner = reinterpret_cast<Owner*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (owner == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    (void)(owner->*Window).release();
    return DefWindowProcW(window, message, wParam, lParam);
  }
  return (owner->*Handle)(message, wParam, lParam);
}

// Registers the class (a later registration of it fails, harmlessly) and makes a message-only
// window of it for owner, which the window procedure hands the handle to as the window is made.
template <typename Owner, UniqueWindow Owner::*Window,
          LRESULT (Owner::*Handle)(UINT, WPARAM, LPARAM)>
void createMessageWindow(const wchar_t* className, Owner* owner) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW windowClass = {};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = &windowProcedure<Owner, Window, Handle>;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = className;
  RegisterClassExW(&windowClass);
  CreateWindowExW(0, className, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, owner);
}

// The window's messages no longer reach its object.
inline void detachOwner(HWND window) {
  if (window != nullptr) SetWindowLongPtrW(window, GWLP_USERDATA, 0);
}

}  // namespace win32
