// Fake menus: the menu bar, the pop-up menu and the menu a tray host draws, holding the items as
// last shown, with the user's choice made by the test.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/windowing.h"

namespace fake {

class FakeTray;
class FakeWindowing;

struct FakeMenu : platform::MenuPeer {
  ~FakeMenu() override;
  FakeWindowing* owner = nullptr;
  FakeTray* tray = nullptr;  // for a menu that the tray host draws
  bool popupMenu = false;
  std::vector<platform::MenuItemSpec> items;
  platform::MenuListener* listener = nullptr;
  std::vector<platform::Point> popups;
  // What the user picks while the pop-up is open: an item id, or 0 to dismiss it.
  std::function<int()> pickOnPopup;

  void updateItem(const platform::MenuItemSpec& item) override;
  void popup(platform::Point screen) override;
  // The item with this caption anywhere in the tree, or null.
  const platform::MenuItemSpec* find(const std::string& caption) const;
  // Chooses the item with this caption, as the user would.
  void choose(const std::string& caption);
};

}  // namespace fake
