// Tray icon: our record is passed to the shell as the first ANSI layout; later versions' fields
// (balloons, GUIDs) are left out.
#include "platform/win32/tray.h"

#include <shellapi.h>

#include <cstddef>
#include <cstring>
#include <set>
#include <stdexcept>

namespace win32 {

namespace {

static_assert(sizeof(platform::TrayIconRecord) == NOTIFYICONDATAA_V1_SIZE);
static_assert(offsetof(platform::TrayIconRecord, hWnd) == offsetof(NOTIFYICONDATAA, hWnd));
static_assert(offsetof(platform::TrayIconRecord, uID) == offsetof(NOTIFYICONDATAA, uID));
static_assert(offsetof(platform::TrayIconRecord, uFlags) == offsetof(NOTIFYICONDATAA, uFlags));
static_assert(offsetof(platform::TrayIconRecord, uCallbackMessage) ==
              offsetof(NOTIFYICONDATAA, uCallbackMessage));
static_assert(offsetof(platform::TrayIconRecord, hIcon) == offsetof(NOTIFYICONDATAA, hIcon));
static_assert(offsetof(platform::TrayIconRecord, szTip) == offsetof(NOTIFYICONDATAA, szTip));
static_assert(platform::kTrayFlagMessage == NIF_MESSAGE && platform::kTrayFlagIcon == NIF_ICON &&
              platform::kTrayFlagTip == NIF_TIP);
static_assert(platform::kTrayMouseMove == WM_MOUSEMOVE &&
              platform::kTrayLeftButtonDown == WM_LBUTTONDOWN &&
              platform::kTrayLeftButtonUp == WM_LBUTTONUP &&
              platform::kTrayLeftButtonDoubleClick == WM_LBUTTONDBLCLK &&
              platform::kTrayRightButtonDown == WM_RBUTTONDOWN &&
              platform::kTrayRightButtonUp == WM_RBUTTONUP &&
              platform::kTrayMiddleButtonDown == WM_MBUTTONDOWN);

// One value for all trays: the latest Add or Modify that carries the message flag sets it.
UINT callbackMessage = 0;
// The trays a new notification area is reported to.
std::set<Win32Tray*> liveTrays;

DWORD operationOf(platform::TrayOp op) {
  switch (op) {
    case platform::TrayOp::Add:
      return NIM_ADD;
    case platform::TrayOp::Modify:
      return NIM_MODIFY;
    case platform::TrayOp::Delete:
      return NIM_DELETE;
  }
  // Reached only by a value outside the enumeration, which is handled as a delete.
  return NIM_DELETE;
}

bool send(platform::TrayOp op, const platform::TrayIconRecord& record) {
  if (op != platform::TrayOp::Delete && (record.uFlags & platform::kTrayFlagMessage) != 0) {
    callbackMessage = record.uCallbackMessage;
  }
  // The shell reads as much of the record as its cbSize says: the first version's fields.
  NOTIFYICONDATAA data;
  std::memset(&data, 0, sizeof data);
  std::memcpy(&data, &record, sizeof record);
  return Shell_NotifyIconA(operationOf(op), &data) != FALSE;
}

}  // namespace

Win32Tray::Win32Tray()
    : area_(
          [](platform::NativeHandle window) {
            return IsWindow(static_cast<HWND>(window)) != FALSE;
          },
          send) {
  liveTrays.insert(this);
}

Win32Tray::~Win32Tray() {
  liveTrays.erase(this);
}

bool Win32Tray::notify(platform::TrayOp op, const platform::TrayIconRecord& record) {
  return area_.notify(op, record);
}

void trayAreaRecreated() {
  for (Win32Tray* tray : liveTrays) tray->area().recreated();
}

// Throws on every call, in keeping with hostDrawsMenus answering false; pop-up menus come from
// Win32Windowing::createPopupMenu.
std::unique_ptr<platform::MenuPeer> Win32Tray::createIconMenu(
    platform::NativeHandle, std::uint32_t, const std::vector<platform::MenuItemSpec>&,
    platform::MenuListener&) {
  throw std::runtime_error("the notification area draws no menus");
}

UINT trayCallbackMessage() {
  return callbackMessage;
}

}  // namespace win32
