// Fake tray: the common icon table, with every request recorded, a shell that can be made to
// refuse or to restart, and the menu a host draws.
#pragma once

#include <vector>

#include "platform/common/tray_changes.h"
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
  bool present() const { return !table_.icons().empty(); }
  // The one icon as the shell shows it; throws std::logic_error unless exactly one is there.
  const platform::TrayIconRecord& shown() const;
  const platform::common::TrayIconTable& table() const { return table_; }
  // The shell restarted: its new notification area holds no icon.
  void restartShell();
  platform::common::TrayChangeFilter& changes() { return changes_; }

  // The menu the host draws, while it lives; the host chooses its items with choose().
  FakeMenu& iconMenu();
  bool hasIconMenu() const { return iconMenu_ != nullptr; }

  std::vector<Call> calls;     // the program's requests
  std::vector<Call> passedOn;  // what of them reached the notification area
  bool refuse = false;         // the shell refuses every request
  bool drawsMenus = false;     // a host that draws icon menus, as StatusNotifierItem hosts do
  platform::NativeHandle iconMenuWindow = nullptr;
  std::uint32_t iconMenuId = 0;

 private:
  friend struct FakeMenu;
  const FakeWindowing& windows_;
  platform::common::TrayIconTable table_;
  platform::common::TrayChangeFilter changes_;
  FakeMenu* iconMenu_ = nullptr;
};

}  // namespace fake
