// Menu items, the pop-up menu and the menu bar. Marks and greying run nothing; a chosen item's
// handler runs after the menu has closed.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/windowing.h"
#include "toolkit/component.h"

namespace toolkit {

class Menu;

// The sides an item's picture is drawn at: the small-icon sizes (16 px at 100 %) of the screen
// scales from 100 to 400 %, one of which a menu's picture column takes at its screen's scale.
inline constexpr std::array<int, 10> kMenuPictureSides{16, 20, 24, 28, 32, 36, 40, 48, 56, 64};

class MenuItem : public Component {
 public:
  MenuItem(std::string name, std::string caption);

  const std::string& caption() const { return spec_.caption; }
  bool checked() const { return spec_.checked; }
  void setChecked(bool checked);
  bool enabled() const { return spec_.enabled; }
  void setEnabled(bool enabled);
  bool isDefault() const { return spec_.isDefault; }
  void setDefault(bool isDefault);
  // The item's picture, drawn by draw at each of kMenuPictureSides; set before the menu is first
  // shown.
  void setPicture(const std::function<platform::Image(int side)>& draw);

  void add(MenuItem& child);
  const std::vector<MenuItem*>& items() const { return children_; }

  // Runs onClick as a choice of the item does, when it is enabled. Errors reach the caller.
  void click();

  NotifyEvent onClick;

  // The item and its children as the peer is to show them.
  platform::MenuItemSpec specTree() const;

 private:
  friend class Menu;
  void changed();

  platform::MenuItemSpec spec_;
  std::vector<MenuItem*> children_;
  Menu* menu_ = nullptr;
};

class Menu : public Component, public platform::MenuListener {
 public:
  explicit Menu(std::string name);

  void add(MenuItem& item);
  const std::vector<MenuItem*>& items() const { return items_; }

  void nativeItemChosen(int id) override;
  platform::MenuPeer* peer() { return peer_.get(); }

 protected:
  std::vector<platform::MenuItemSpec> specTrees() const;
  void setPeer(std::unique_ptr<platform::MenuPeer> peer) { peer_ = std::move(peer); }
  bool hasIconPeer() const { return iconPeer_ != nullptr; }
  void setIconPeer(std::unique_ptr<platform::MenuPeer> peer) { iconPeer_ = std::move(peer); }

 private:
  friend class MenuItem;
  void itemChanged(MenuItem& item);
  void attach(MenuItem& item);

  std::vector<MenuItem*> items_;
  std::vector<MenuItem*> all_;  // index + 1 is the item's id
  std::unique_ptr<platform::MenuPeer> peer_;
  std::unique_ptr<platform::MenuPeer> iconPeer_;  // the menu a tray host draws
};

// Opens only when the program asks. Where the notification area draws menus itself, the menu
// given to a tray icon is drawn there too, from the same items.
class PopupMenu : public Menu {
 public:
  using Menu::Menu;
  void popup(int x, int y);
  // Hands the menu to the tray icon of this window and id when its host draws menus; once.
  void showOnTrayIcon(platform::NativeHandle window, std::uint32_t id);
};

class MainMenu : public Menu {
 public:
  using Menu::Menu;
  void createPeer(platform::Windowing& windowing, platform::FormPeer& form);
};

}  // namespace toolkit
