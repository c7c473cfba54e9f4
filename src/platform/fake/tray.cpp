// Fake tray: the shell's icon table over the fake windows and icons, and the menu a host draws.
#include "platform/fake/tray.h"

#include <stdexcept>

namespace fake {

FakeTray::FakeTray(const FakeWindowing& windows)
    : windows_(windows),
      area_([&windows](platform::NativeHandle window) { return windows.isWindow(window); },
            [this](platform::TrayOp op, const platform::TrayIconRecord& sent) {
              passedOn.push_back({op, sent});
              return shell_.notifyAsShell(op, sent, windows_.isIcon(sent.hIcon));
            }) {}

FakeTray::~FakeTray() {
  // The menu may outlive the tray, and its destructor would otherwise reach back into a tray that
  // is gone.
  if (iconMenu_ != nullptr) iconMenu_->tray = nullptr;
}

bool FakeTray::notify(platform::TrayOp op, const platform::TrayIconRecord& record) {
  calls.push_back({op, record});
  return area_.notify(op, record);
}

void FakeTray::restartShell() {
  shell_.clear();
  area_.recreated();
}

const platform::TrayIconRecord& FakeTray::shown() const {
  if (shell_.icons().size() != 1) {
    throw std::logic_error("the notification area holds " + std::to_string(shell_.icons().size()) +
                           " icons, not one");
  }
  return shell_.icons().begin()->second;
}

std::unique_ptr<platform::MenuPeer> FakeTray::createIconMenu(
    platform::NativeHandle window, std::uint32_t id,
    const std::vector<platform::MenuItemSpec>& items, platform::MenuListener& listener) {
  if (!drawsMenus) throw std::runtime_error("the notification area draws no menus");
  // The old menu must be destroyed first; assigning a new one over it throws, since the new one is
  // made before the old one goes.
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
