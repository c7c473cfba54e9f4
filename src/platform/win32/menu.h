// Menu peers: the form's menu bar and the pop-up menu, built from the toolkit's item trees.
#pragma once

#include <windows.h>

#include <map>
#include <utility>
#include <vector>

#include "platform/win32/handles.h"
#include "platform/windowing.h"

namespace win32 {

class Win32Form;
class Win32Windowing;

// An item's picture as icons, one for each side it was drawn at, the sides rising.
struct MenuPicture {
  std::vector<std::pair<int, UniqueIcon>> sides;
};

// The owner window's part in showing the items' pictures (WM_MEASUREITEM, WM_DRAWITEM) at the
// owner's dpi; false for a message about anything else.
bool menuPicture(UINT message, LPARAM lParam, int dpi);

class Win32Menu : public platform::MenuPeer {
 public:
  // A menu bar when form is given, else a pop-up menu.
  Win32Menu(Win32Windowing& windowing, Win32Form* form,
            const std::vector<platform::MenuItemSpec>& items, platform::MenuListener& listener);
  ~Win32Menu() override;

  void updateItem(const platform::MenuItemSpec& item) override;
  void popup(platform::Point screen) override;

  HMENU menu() const { return menu_.get(); }
  void chosen(int id);
  void formGone() { form_ = nullptr; }

 private:
  // pictured: the item takes part in its menu's picture column.
  void append(HMENU into, const platform::MenuItemSpec& item, bool pictured);
  void show(const platform::MenuItemSpec& item);

  Win32Windowing& windowing_;
  Win32Form* form_;
  platform::MenuListener& listener_;
  UniqueMenu menu_;
  std::map<int, HMENU> parents_;  // the (sub)menu that holds each item
  // Each item's picture at its sides, drawn by menuPicture, found by the item's data.
  std::map<int, MenuPicture> pictures_;
};

}  // namespace win32
