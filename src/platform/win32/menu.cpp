// Menus on CreateMenu/CreatePopupMenu and TrackPopupMenu; only the items' pictures are drawn by
// us (menuPicture), the rest by the system.
#include "platform/win32/menu.h"

#include <algorithm>

#include "platform/win32/dpi.h"
#include "platform/win32/form.h"
#include "platform/win32/icon.h"
#include "platform/win32/shield.h"
#include "platform/win32/text.h"
#include "platform/win32/windowing.h"

namespace win32 {

namespace {

// The picture column's side at a dpi: the small-icon size, since the pictures are icons and the
// column takes 16 px at 96 dpi as a small icon does.
int pictureSide(int dpi) {
  return std::max(16, metricForDpi(SM_CXSMICON, dpi));
}

// The icon drawn for the side, or else the largest below it (drawn at its own size, centred, not
// stretched), or else the smallest.
const std::pair<int, UniqueIcon>* pictureFor(const MenuPicture& picture, int side) {
  const std::pair<int, UniqueIcon>* chosen = nullptr;
  for (const auto& drawn : picture.sides) {
    if (chosen == nullptr || drawn.first <= side) chosen = &drawn;
  }
  return chosen;
}

// Wine sizes a menu as if only the items with a picture had the picture column, then starts every
// text after it: in a menu with pictures, every item takes part in the column.
bool anyPicture(const std::vector<platform::MenuItemSpec>& items) {
  return std::any_of(items.begin(), items.end(),
                     [](const platform::MenuItemSpec& item) { return !item.pictures.empty(); });
}

UINT stateOf(const platform::MenuItemSpec& item) {
  UINT state = 0;
  if (item.checked) state |= MFS_CHECKED;
  if (!item.enabled) state |= MFS_GRAYED;
  if (item.isDefault) state |= MFS_DEFAULT;
  return state;
}

}  // namespace

Win32Menu::Win32Menu(Win32Windowing& windowing, Win32Form* form,
                     const std::vector<platform::MenuItemSpec>& items,
                     platform::MenuListener& listener)
    : windowing_(windowing),
      form_(form),
      listener_(listener),
      menu_(form != nullptr ? CreateMenu() : CreatePopupMenu()) {
  const bool pictured = anyPicture(items);
  for (const auto& item : items) append(menu_.get(), item, pictured);
  if (form_ != nullptr) form_->attachMenuBar(this);
}

Win32Menu::~Win32Menu() {
  if (form_ != nullptr) form_->detachMenuBar(this);
}

void Win32Menu::append(HMENU into, const platform::MenuItemSpec& item, bool pictured) {
  MENUITEMINFOW info = {};
  info.cbSize = sizeof info;
  if (item.caption == "-") {
    info.fMask = MIIM_FTYPE | MIIM_ID;
    info.fType = MFT_SEPARATOR;
    info.wID = static_cast<UINT>(item.id);
    InsertMenuItemW(into, GetMenuItemCount(into), TRUE, &info);
    return;
  }
  std::wstring caption = toWide(item.caption);
  info.fMask = MIIM_ID | MIIM_STRING | MIIM_STATE;
  info.wID = static_cast<UINT>(item.id);
  info.dwTypeData = caption.data();
  info.fState = stateOf(item);
  // Menus draw a plain bitmap opaque, corners and all: the owner draws the picture as an icon.
  if (pictured) {
    info.fMask |= MIIM_BITMAP | MIIM_DATA;
    info.hbmpItem = HBMMENU_CALLBACK;
    MenuPicture picture;
    for (const platform::Image& side : item.pictures) {
      if (UniqueIcon icon = makeIcon(side)) picture.sides.emplace_back(side.width, std::move(icon));
    }
    std::sort(picture.sides.begin(), picture.sides.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    if (!picture.sides.empty()) {
      MenuPicture& kept = pictures_[item.id] = std::move(picture);
      info.dwItemData = reinterpret_cast<ULONG_PTR>(&kept);
    }
  }
  HMENU submenu = nullptr;
  if (!item.children.empty()) {
    submenu = CreatePopupMenu();
    const bool childrenPictured = anyPicture(item.children);
    for (const auto& child : item.children) append(submenu, child, childrenPictured);
    info.fMask |= MIIM_SUBMENU;
    info.hSubMenu = submenu;  // destroyed with its parent
  }
  InsertMenuItemW(into, GetMenuItemCount(into), TRUE, &info);
  parents_[item.id] = into;
  if (item.isDefault) SetMenuDefaultItem(into, static_cast<UINT>(item.id), FALSE);
}

bool menuPicture(UINT message, LPARAM lParam, int dpi) {
  const int side = pictureSide(dpi);
  if (message == WM_MEASUREITEM) {
    auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
    // Only the picture column of our menus is drawn by the owner, empty where an item has none.
    if (item->CtlType != ODT_MENU) return false;
    item->itemWidth = static_cast<UINT>(side);
    item->itemHeight = static_cast<UINT>(side);
    return true;
  }
  if (message == WM_DRAWITEM) {
    auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
    if (item->CtlType != ODT_MENU) return false;
    if (item->itemData == 0) return true;
    const auto* drawn = pictureFor(*reinterpret_cast<const MenuPicture*>(item->itemData), side);
    if (drawn == nullptr) return true;
    const RECT& area = item->rcItem;
    const int left = area.left + (area.right - area.left - drawn->first) / 2;
    const int top = area.top + (area.bottom - area.top - drawn->first) / 2;
    DrawIconEx(item->hDC, left, top, drawn->second.get(), drawn->first, drawn->first, 0, nullptr,
               DI_NORMAL);
    return true;
  }
  return false;
}

void Win32Menu::updateItem(const platform::MenuItemSpec& item) {
  show(item);
  if (form_ != nullptr) DrawMenuBar(form_->window());
}

void Win32Menu::show(const platform::MenuItemSpec& item) {
  auto parent = parents_.find(item.id);
  if (parent == parents_.end()) return;
  std::wstring caption = toWide(item.caption);
  MENUITEMINFOW info = {};
  info.cbSize = sizeof info;
  info.fMask = MIIM_STRING | MIIM_STATE;
  info.dwTypeData = caption.data();
  info.fState = stateOf(item);
  SetMenuItemInfoW(parent->second, static_cast<UINT>(item.id), FALSE, &info);
  const UINT id = static_cast<UINT>(item.id);
  if (item.isDefault) {
    SetMenuDefaultItem(parent->second, id, FALSE);
  } else if (GetMenuDefaultItem(parent->second, FALSE, 0) == id) {
    SetMenuDefaultItem(parent->second, static_cast<UINT>(-1), FALSE);
  }
}

void Win32Menu::popup(platform::Point screen) {
  HWND owner = windowing_.menuOwner();
  if (owner == nullptr) return;
  constexpr UINT kFlags = TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD |
                          TPM_NONOTIFY | TPM_VERPOSANIMATION;
  // As every notification icon's menu must: with its owner in the foreground, a click elsewhere
  // closes the menu and its keys reach it. The owner may stay hidden for that.
  SetForegroundWindow(owner);
  const BOOL id = TrackPopupMenu(menu_.get(), kFlags, screen.x, screen.y, 0, owner, nullptr);
  // Lets the owner's queue move on, so that the menu opens again on the next click.
  PostMessageW(owner, WM_NULL, 0, 0);
  if (id != 0) chosen(id);
}

void Win32Menu::chosen(int id) {
  shielded([this, id] { listener_.nativeItemChosen(id); });
}

}  // namespace win32
