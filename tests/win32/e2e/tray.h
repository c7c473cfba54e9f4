// The program's notification icon in Wine's own notification area: pressed as the shell passes
// presses on, its tip read, its pop-up menu used.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "picture.h"
#include "program.h"

namespace e2e {

// Wine's notification area: a top-level window that shows while it holds an icon.
HWND wineTray();
// Its client area as the screen shows it; empty while there is none.
ShownArea trayShown();
bool trayHoldsAnIcon();
// Whether the tray holds no icon within the step's limit.
bool trayLetsGo();

// A press on the icon, as the shell reports it to the window that added it.
void trayPress(HWND window, UINT mouseMessage);
// A left press on the icon, and whether it shows, or hides, the window within the step's limit.
bool showFromTray(HWND window);
bool hideFromTray(HWND window);
// A left press on the icon, checked to show the window in the foreground.
void checkShownInFront(HWND window);
// The tray's pop-up menu opened by a right press on the icon, and an item chosen with its
// mnemonic key, as a user does, until `picked` holds: the state the item changes, which must not
// hold before. A menu that closes is no proof of a pick, since Wine also ends one with no item
// when the X focus leaves the window; whether `picked` held within the limit.
bool chooseFromTrayMenu(const Program& program, HWND window, const char* key,
                        const std::function<bool()>& picked);

// The tip of the icon, read from the tooltip control that shows it in Wine's notification area.
std::wstring trayTip();
// Whether the tip says that monitoring is off.
bool monitoringOff();

}  // namespace e2e
