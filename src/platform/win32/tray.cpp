// Tray icon: our record is passed to the shell as the first ANSI layout; later versions' fields
// (balloons, GUIDs) are left out.
#include "platform/win32/tray.h"

#include <shellapi.h>

#include <cstddef>
#include <cstring>
#include <set>
#include <stdexcept>

#include "platform/common/tray_icons.h"

namespace win32 {

namespace {

// send copies the record byte for byte over the front of a NOTIFYICONDATAA, so size and offsets
// must agree; a field that moved would stop the build here.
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
  // The shell reads as much of the record as its cbSize says: the first version's fields.
  NOTIFYICONDATAA data;
  // The record is shorter than the structure, so the fields behind it are zeroed rather than left
  // undefined.
  std::memset(&data, 0, sizeof data);
  std::memcpy(&data, &record, sizeof record);
  return Shell_NotifyIconA(operationOf(op), &data) != FALSE;
}

}  // namespace

// The set holds this object's address, so the destructor must take it out again; otherwise
// trayAreaRecreated would call into a destroyed tray.
Win32Tray::Win32Tray() {
  liveTrays.insert(this);
}

Win32Tray::~Win32Tray() {
  liveTrays.erase(this);
}

bool Win32Tray::notify(platform::TrayOp op, const platform::TrayIconRecord& record) {
  // The handle is only a number in the record, so the system is asked whether it still names a
  // window before the request is judged.
  const bool windowExists = IsWindow(static_cast<HWND>(record.hWnd)) != FALSE;
  if (!platform::common::trayRequestIsWellFormed(op, record, windowExists)) return false;
  if ((op == platform::TrayOp::Add || op == platform::TrayOp::Modify) &&
      (record.uFlags & platform::kTrayFlagMessage) != 0) {
    // Noted before the filter runs, so it holds whatever pass answers. A Delete leaves it alone.
    callbackMessage = record.uCallbackMessage;
  }
  // send is handed over as the way to the shell; the filter stands between each well-formed
  // request and that call.
  return changes_.pass(op, record, send);
}

void trayAreaRecreated() {
  for (Win32Tray* tray : liveTrays) tray->changes().forgetAll();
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
