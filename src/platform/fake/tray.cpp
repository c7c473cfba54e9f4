// Fake tray: keeps the icon that an add or modify would show, and the menu a host draws.
#include "platform/fake/tray.h"

#include <stdexcept>

namespace fake {

FakeTray::~FakeTray() {
  if (iconMenu_ != nullptr) iconMenu_->tray = nullptr;
}

bool FakeTray::notify(platform::TrayOp op, const platform::TrayIconRecord& record) {
  calls.push_back({op, record});
  if (refuse) return false;
  switch (op) {
    case platform::TrayOp::Add:
      if (present) return false;
      present = true;
      shown = record;
      return true;
    case platform::TrayOp::Modify:
      if (!present) return false;
      shown = record;
      return true;
    case platform::TrayOp::Delete:
      if (!present) return false;
      present = false;
      return true;
  }
  return false;
}

}  // namespace fake

namespace fake {

std::unique_ptr<platform::MenuPeer> FakeTray::createIconMenu(
    platform::NativeHandle window, std::uint32_t id,
    const std::vector<platform::MenuItemSpec>& items, platform::MenuListener& listener) {
  if (!drawsMenus) throw std::runtime_error("the notification area draws no menus");
  if (iconMenu_ != nullptr) throw std::logic_error("fake tray: the icon has a menu already");
  auto menu = std::make_unique<FakeMenu>();
  menu->tray = this;
  menu->items = items;
  menu->listener = &listener;
  iconMenu_ = menu.get();
  iconMenuWindow = window;
  iconMenuId = id;
  return menu;
}

FakeMenu& FakeTray::iconMenu() {
  if (iconMenu_ == nullptr) throw std::logic_error("fake tray: no icon menu");
  return *iconMenu_;
}

}  // namespace fake
