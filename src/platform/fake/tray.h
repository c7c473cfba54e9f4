// Fake tray: the common pipeline sending to a shell that keeps the common icon table, with every
// request recorded, a shell that can restart, and the menu a host draws.
#pragma once

#include <vector>

#include "platform/common/tray_area.h"
#include "platform/common/tray_icons.h"
#include "platform/fake/windowing.h"
#include "platform/tray.h"

namespace fake {

class FakeTray : public platform::Tray {
 public:
  struct Call {
    platform::TrayOp op;
    platform::TrayIconRecord record;
  };

  explicit FakeTray(const FakeWindowing& windows);
  ~FakeTray() override;

  bool notify(platform::TrayOp op, const platform::TrayIconRecord& record) override;
  bool hostDrawsMenus() override { return drawsMenus; }
  std::unique_ptr<platform::MenuPeer> createIconMenu(
      platform::NativeHandle window, std::uint32_t id,
      const std::vector<platform::MenuItemSpec>& items, platform::MenuListener& listener) override;

  // Whether an icon is in the notification area.
  bool present() const { return !shell_.icons().empty(); }
  // The one icon as the shell shows it; throws std::logic_error unless exactly one is there.
  const platform::TrayIconRecord& shown() const;
  // The shell restarted: its new notification area holds no icon.
  void restartShell();
  platform::common::TrayArea& area() { return area_; }

  // The menu the host draws, while it lives; the host chooses its items with choose().
  FakeMenu& iconMenu();
  bool hasIconMenu() const { return iconMenu_ != nullptr; }

  std::vector<Call> calls;     // the program's requests
  std::vector<Call> passedOn;  // what of them reached the notification area
  bool drawsMenus = false;     // a host that draws icon menus, as StatusNotifierItem hosts do
  platform::NativeHandle iconMenuWindow = nullptr;
  std::uint32_t iconMenuId = 0;

 private:
  friend struct FakeMenu;
  const FakeWindowing& windows_;
  platform::common::TrayIconTable shell_;  // what the shell shows
  platform::common::TrayArea area_;
  FakeMenu* iconMenu_ = nullptr;
};

}  // namespace fake
