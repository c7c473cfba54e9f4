// Menu items and menus: the menu numbers its items and tells its peer of every change.
#include "toolkit/menu.h"

#include "toolkit/application.h"

namespace toolkit {

MenuItem::MenuItem(std::string name, std::string caption) : Component(std::move(name)) {
  spec_.caption = std::move(caption);
}

void MenuItem::setChecked(bool checked) {
  // An item whose mark is ever written is a check item, marked or not.
  spec_.checkable = true;
  spec_.checked = checked;
  changed();
}

void MenuItem::setEnabled(bool enabled) {
  spec_.enabled = enabled;
  changed();
}

void MenuItem::setDefault(bool isDefault) {
  spec_.isDefault = isDefault;
  changed();
}

void MenuItem::setPicture(const std::function<platform::Image(int side)>& draw) {
  spec_.pictures.clear();
  for (const int side : kMenuPictureSides) spec_.pictures.push_back(draw(side));
}

// A child added before this item belongs to a menu is only stored here; attach() numbers it later
// together with its parent. Once the item is in a menu, the child gets its id at once.
void MenuItem::add(MenuItem& child) {
  children_.push_back(&child);
  if (menu_ != nullptr) menu_->attach(child);
}

void MenuItem::click() {
  if (spec_.enabled && onClick) onClick(*this);
}

// The copied spec supplies the item's own state, but its children are rebuilt from the live items,
// so each call reflects their current marks, greying and ids.
platform::MenuItemSpec MenuItem::specTree() const {
  platform::MenuItemSpec tree = spec_;
  tree.children.clear();
  for (const MenuItem* child : children_) tree.children.push_back(child->specTree());
  return tree;
}

void MenuItem::changed() {
  if (menu_ != nullptr) menu_->itemChanged(*this);
}

Menu::Menu(std::string name) : Component(std::move(name)) {}

void Menu::add(MenuItem& item) {
  items_.push_back(&item);
  attach(item);
}

// Ids start at 1, so id 1 is all_[0]; 0, negative ids and ids past the end are ignored.
void Menu::nativeItemChosen(int id) {
  application().guard([this, id] {
    if (id < 1 || id > static_cast<int>(all_.size())) return;
    all_[static_cast<std::size_t>(id - 1)]->click();
  });
}

std::vector<platform::MenuItemSpec> Menu::specTrees() const {
  std::vector<platform::MenuItemSpec> trees;
  for (const MenuItem* item : items_) trees.push_back(item->specTree());
  return trees;
}

void Menu::itemChanged(MenuItem& item) {
  if (peer_) peer_->updateItem(item.specTree());
  if (iconPeer_) iconPeer_->updateItem(item.specTree());
}

// Numbers an item before its children, depth first. Adding an item with two children to an empty
// menu gives 1, 2 and 3, and the next item gets 4. Entries are never taken out of all_, so an id
// keeps meaning the same item.
void Menu::attach(MenuItem& item) {
  item.menu_ = this;
  all_.push_back(&item);
  item.spec_.id = static_cast<int>(all_.size());
  for (MenuItem* child : item.children_) attach(*child);
}

void PopupMenu::popup(int x, int y) {
  // The first popup builds the peer from the items as they stand; later ones reuse it.
  if (peer() == nullptr) {
    setPeer(application().platform().windowing().createPopupMenu(specTrees(), *this));
  }
  peer()->popup({x, y});
}

void PopupMenu::showOnTrayIcon(platform::NativeHandle window, std::uint32_t id) {
  platform::Tray& tray = application().platform().tray();
  if (hasIconPeer() || !tray.hostDrawsMenus()) return;
  setIconPeer(tray.createIconMenu(window, id, specTrees(), *this));
}

void MainMenu::createPeer(platform::Windowing& windowing, platform::FormPeer& form) {
  setPeer(windowing.createMenuBar(form, specTrees(), *this));
}

}  // namespace toolkit
