// Menu peers: the menu bar of a form and the pop-up menu, on QMenuBar and QMenu.
#pragma once

#include <memory>
#include <vector>

#include "platform/windowing.h"

class QMenu;

namespace linuxqt {

class FormWindow;

// The bar itself appears when the window is first shown or minimised (see FormWindow).
std::unique_ptr<platform::MenuPeer> makeMenuBar(FormWindow& window,
                                                const std::vector<platform::MenuItemSpec>& items,
                                                platform::MenuListener& listener);
std::unique_ptr<platform::MenuPeer> makePopupMenu(const std::vector<platform::MenuItemSpec>& items,
                                                  platform::MenuListener& listener);
// A menu that another program draws from the QMenu (a tray host, over D-Bus): a choice arrives
// as the action's trigger, inside the host's call, and is reported from the event loop after it.
// An item that has been marked keeps its check box, so that the host is told when the mark goes.
// The peer owns the menu it puts into menu.
std::unique_ptr<platform::MenuPeer> makeHostDrawnMenu(
    const std::vector<platform::MenuItemSpec>& items, platform::MenuListener& listener,
    QMenu*& menu);

}  // namespace linuxqt
