// The notification-area icon. Nothing here throws: a refusal is the answer false.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/types.h"
#include "platform/windowing.h"

namespace platform {

enum class TrayOp : std::uint32_t { Add = 0, Modify = 1, Delete = 2 };

constexpr std::uint32_t kTrayFlagMessage = 1;
constexpr std::uint32_t kTrayFlagIcon = 2;
constexpr std::uint32_t kTrayFlagTip = 4;

// The mouse messages an icon's callback message carries, numbered as the shell numbers them.
constexpr std::uint32_t kTrayMouseMove = 0x0200;
constexpr std::uint32_t kTrayLeftButtonDown = 0x0201;
constexpr std::uint32_t kTrayLeftButtonUp = 0x0202;
constexpr std::uint32_t kTrayLeftButtonDoubleClick = 0x0203;
constexpr std::uint32_t kTrayRightButtonDown = 0x0204;
constexpr std::uint32_t kTrayRightButtonUp = 0x0205;
constexpr std::uint32_t kTrayMiddleButtonDown = 0x0207;

// Laid out as the shell's first ANSI notification record, so that its size is that record's
// version-1 size for the build (88 bytes with 32-bit pointers, 104 with 64-bit ones).
struct TrayIconRecord {
  std::uint32_t cbSize = 0;
  NativeHandle hWnd = nullptr;
  std::uint32_t uID = 0;
  std::uint32_t uFlags = 0;
  std::uint32_t uCallbackMessage = 0;
  NativeHandle hIcon = nullptr;
  char szTip[64] = {};
};

class Tray {
 public:
  virtual ~Tray() = default;
  // False when the shell refused.
  virtual bool notify(TrayOp op, const TrayIconRecord& record) = 0;

  // Whether the notification area draws an icon's menu itself (a StatusNotifierItem host does)
  // rather than leave the program to pop its own menu up. Does not throw.
  virtual bool hostDrawsMenus() = 0;
  // The menu the host draws for the icon of this window and id, whenever that icon is there, for
  // as long as the peer lives. Like a pop-up menu's peer it shows every item update; the item
  // chosen is reported after the host's call has had its reply. Its popup() is never called.
  // Throws std::runtime_error where the host draws no menus.
  virtual std::unique_ptr<MenuPeer> createIconMenu(NativeHandle window, std::uint32_t id,
                                                   const std::vector<MenuItemSpec>& items,
                                                   MenuListener& listener) = 0;
};

}  // namespace platform
