// Menu peers: the menu bar of a form and the pop-up menu, on QMenuBar and QMenu.
#pragma once

#include <memory>
#include <vector>

#include "platform/windowing.h"

class QMainWindow;

namespace linuxqt {

std::unique_ptr<platform::MenuPeer> makeMenuBar(QMainWindow& window,
                                                const std::vector<platform::MenuItemSpec>& items,
                                                platform::MenuListener& listener);
std::unique_ptr<platform::MenuPeer> makePopupMenu(const std::vector<platform::MenuItemSpec>& items,
                                                  platform::MenuListener& listener);

}  // namespace linuxqt
