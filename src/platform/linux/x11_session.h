// What the backend asks of the X server itself, beside Qt: whether the session is Wayland, the
// connection Qt opened, and the screen's root window.
#pragma once

#include <xcb/xcb.h>

namespace linuxqt {

bool onWayland();
// Null on Wayland.
xcb_connection_t* x11Connection();
xcb_window_t rootOf(xcb_connection_t* connection);

}  // namespace linuxqt
