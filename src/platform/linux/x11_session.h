// What the backend asks of the X server itself, beside Qt: whether the session is Wayland, the
// connection Qt opened, the screen's root window and the atoms of the window conventions.
#pragma once

#include <xcb/xcb.h>

namespace linuxqt {

bool onWayland();
// Null on Wayland.
xcb_connection_t* x11Connection();
xcb_window_t rootOf(xcb_connection_t* connection);
// XCB_ATOM_NONE when the server does not answer.
xcb_atom_t atomNamed(xcb_connection_t* connection, const char* name);

}  // namespace linuxqt
