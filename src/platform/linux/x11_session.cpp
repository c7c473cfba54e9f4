// Questions for the X server on the connection Qt opened (its root window, atoms) and whether the
// session is Wayland; no windows of its own, which Qt makes.
#include "platform/linux/x11_session.h"

#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace linuxqt {

bool onWayland() {
  return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

xcb_connection_t* x11Connection() {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 != nullptr ? x11->connection() : nullptr;
}

xcb_window_t rootOf(xcb_connection_t* connection) {
  // Takes the first screen in the server's setup data.
  return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

xcb_atom_t atomNamed(xcb_connection_t* connection, const char* name) {
  // Waits for the server's answer, so each call costs a round trip. The 0 asks for the atom to be
  // created when the name is new.
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection,
      xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
  if (reply == nullptr) return XCB_ATOM_NONE;
  const xcb_atom_t atom = reply->atom;
  // xcb allocates replies with malloc and leaves them to the caller, hence free.
  std::free(reply);
  return atom;
}

}  // namespace linuxqt
