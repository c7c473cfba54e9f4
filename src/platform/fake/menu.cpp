// Fake menus: item updates kept in the tree, pop-ups recorded with the focus away while open.
#include "platform/fake/menu.h"

#include <stdexcept>

#include "platform/fake/tray.h"
#include "platform/fake/windowing.h"

namespace fake {

FakeMenu::~FakeMenu() {
  if (tray != nullptr && tray->iconMenu_ == this) tray->iconMenu_ = nullptr;
  if (owner == nullptr) return;
  if (owner->menuBar_ == this) owner->menuBar_ = nullptr;
  if (owner->popupMenu_ == this) owner->popupMenu_ = nullptr;
}

namespace {

platform::MenuItemSpec* findById(std::vector<platform::MenuItemSpec>& items, int id) {
  for (auto& item : items) {
    if (item.id == id) return &item;
    if (auto* found = findById(item.children, id)) return found;
  }
  return nullptr;
}

const platform::MenuItemSpec* findByCaption(const std::vector<platform::MenuItemSpec>& items,
                                            const std::string& caption) {
  for (const auto& item : items) {
    if (item.caption == caption) return &item;
    if (const auto* found = findByCaption(item.children, caption)) return found;
  }
  return nullptr;
}

}  // namespace

void FakeMenu::updateItem(const platform::MenuItemSpec& item) {
  platform::MenuItemSpec* shown = findById(items, item.id);
  if (shown == nullptr) throw std::logic_error("fake menu: unknown item");
  auto children = std::move(shown->children);
  *shown = item;
  shown->children = std::move(children);
}

void FakeMenu::popup(platform::Point screen) {
  if (tray != nullptr) throw std::logic_error("fake menu: a host-drawn menu does not pop up");
  popups.push_back(screen);
  int picked = 0;
  owner->withFocusAway(platform::FocusCause::Popup,
                       [&] { picked = pickOnPopup ? pickOnPopup() : 0; });
  if (picked != 0) listener->nativeItemChosen(picked);
}

const platform::MenuItemSpec* FakeMenu::find(const std::string& caption) const {
  return findByCaption(items, caption);
}

void FakeMenu::choose(const std::string& caption) {
  const platform::MenuItemSpec* item = find(caption);
  if (item == nullptr) throw std::logic_error("fake menu: no item " + caption);
  if (item->enabled) listener->nativeItemChosen(item->id);
}

}  // namespace fake
