// Fake tray: records every request and what the icon shows.
#pragma once

#include <vector>

#include "platform/fake/windowing.h"
#include "platform/tray.h"

namespace fake {

class FakeTray : public platform::Tray {
 public:
  struct Call {
    platform::TrayOp op;
    platform::TrayIconRecord record;
  };

  ~FakeTray() override;

  bool notify(platform::TrayOp op, const platform::TrayIconRecord& record) override;
  bool hostDrawsMenus() override { return drawsMenus; }
  std::unique_ptr<platform::MenuPeer> createIconMenu(
      platform::NativeHandle window, std::uint32_t id,
      const std::vector<platform::MenuItemSpec>& items, platform::MenuListener& listener) override;

  // The menu the host draws, while it lives; the host chooses its items with choose().
  FakeMenu& iconMenu();
  bool hasIconMenu() const { return iconMenu_ != nullptr; }

  std::vector<Call> calls;
  bool present = false;  // an icon is in the notification area
  platform::TrayIconRecord shown;
  bool refuse = false;      // the shell refuses every request
  bool drawsMenus = false;  // a host that draws icon menus, as StatusNotifierItem hosts do
  platform::NativeHandle iconMenuWindow = nullptr;
  std::uint32_t iconMenuId = 0;

 private:
  friend struct FakeMenu;
  FakeMenu* iconMenu_ = nullptr;
};

}  // namespace fake
