// Menus on CreateMenu/CreatePopupMenu and TrackPopupMenu; owner-drawn items are left out.
#include "platform/win32/menu.h"

#include "platform/win32/form.h"
#include "platform/win32/icon.h"
#include "platform/win32/shield.h"
#include "platform/win32/text.h"
#include "platform/win32/windowing.h"

namespace win32 {

namespace {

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
  for (const auto& item : items) append(menu_.get(), item);
  if (form_ != nullptr) form_->attachMenuBar(this);
}

Win32Menu::~Win32Menu() {
  if (form_ != nullptr) form_->detachMenuBar(this);
}

void Win32Menu::append(HMENU into, const platform::MenuItemSpec& item) {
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
  if (UniqueBitmap bitmap = makeBitmap(item.bitmap)) {
    info.fMask |= MIIM_BITMAP;
    info.hbmpItem = bitmap.get();
    bitmaps_[item.id] = std::move(bitmap);
  }
  HMENU submenu = nullptr;
  if (!item.children.empty()) {
    submenu = CreatePopupMenu();
    for (const auto& child : item.children) append(submenu, child);
    info.fMask |= MIIM_SUBMENU;
    info.hSubMenu = submenu;  // destroyed with its parent
  }
  InsertMenuItemW(into, GetMenuItemCount(into), TRUE, &info);
  parents_[item.id] = into;
  if (item.isDefault) SetMenuDefaultItem(into, static_cast<UINT>(item.id), FALSE);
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
  const BOOL id = TrackPopupMenu(menu_.get(), kFlags, screen.x, screen.y, 0, owner, nullptr);
  // Lets the owner's queue move on, so that a menu opened from the tray closes cleanly.
  PostMessageW(owner, WM_NULL, 0, 0);
  if (id != 0) chosen(id);
}

void Win32Menu::chosen(int id) {
  shielded([this, id] { listener_.nativeItemChosen(id); });
}

}  // namespace win32
