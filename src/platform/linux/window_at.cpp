// Which window lies under a screen point, the client-to-screen mapping and the active-window test.
// On X11 the X server names the top-level window at the point, which is compared with ours (a
// window manager's frame counts as the window it holds). Wayland tells a program neither where
// its windows are nor where the pointer is outside them: there a form of ours lies under the
// pointer exactly while the pointer is inside it, by the enter and leave events the compositor
// sent, and no window lies under any other point.
#include <xcb/xcb.h>

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>
#include <cstdlib>

#include "platform/linux/form.h"
#include "platform/linux/windowing.h"
#include "platform/linux/x11_session.h"

namespace linuxqt {

namespace {

// The child of the root that holds the window: the window itself, or a window manager's frame.
xcb_window_t topLevelOf(xcb_connection_t* connection, xcb_window_t window) {
  for (int depth = 0; depth < 16; ++depth) {
    xcb_query_tree_reply_t* tree =
        xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr);
    if (tree == nullptr) return XCB_NONE;
    const xcb_window_t parent = tree->parent;
    const xcb_window_t root = tree->root;
    std::free(tree);
    if (parent == root || parent == XCB_NONE) return window;
    window = parent;
  }
  return XCB_NONE;
}

// The topmost mapped child of the root at the point, or none.
xcb_window_t topLevelAt(xcb_connection_t* connection, platform::Point screen) {
  const xcb_window_t root = rootOf(connection);
  xcb_translate_coordinates_reply_t* found = xcb_translate_coordinates_reply(
      connection,
      xcb_translate_coordinates(connection, root, root, static_cast<std::int16_t>(screen.x),
                                static_cast<std::int16_t>(screen.y)),
      nullptr);
  if (found == nullptr) return XCB_NONE;
  const xcb_window_t child = found->child;
  std::free(found);
  return child;
}

platform::WindowAtPoint ours(platform::FormPeer* peer, QWidget* window, platform::Point screen) {
  const QPoint client =
      static_cast<FormWindow*>(window)->clientArea()->mapFromGlobal(QPoint(screen.x, screen.y));
  return {platform::WindowAtPoint::Owner::Us, peer, {client.x(), client.y()}};
}

}  // namespace

platform::WindowAtPoint LinuxWindowing::windowAt(platform::Point screen) {
  if (onWayland()) {
    for (const auto& [handle, entry] : forms_) {
      if (!entry.window || !entry.window->isVisible()) continue;
      if (static_cast<FormWindow*>(entry.window.data())->pointerInside()) {
        return ours(entry.peer, entry.window, screen);
      }
    }
    return {};
  }
  xcb_connection_t* connection = x11Connection();
  if (connection == nullptr) return {};
  const xcb_window_t top = topLevelAt(connection, screen);
  if (top == XCB_NONE) return {};
  for (const auto& [handle, entry] : forms_) {
    if (!entry.window || !entry.window->isVisible()) continue;
    const auto window = static_cast<xcb_window_t>(entry.window->winId());
    if (topLevelOf(connection, window) == top) return ours(entry.peer, entry.window, screen);
  }
  return {platform::WindowAtPoint::Owner::OtherApplication, nullptr, {}};
}

platform::Point LinuxWindowing::clientToScreen(platform::FormPeer& form, platform::Point client) {
  FormWindow* window = static_cast<LinuxFormPeer&>(form).window();
  if (window == nullptr) return client;
  const QPoint screen = window->clientArea()->mapToGlobal(QPoint(client.x, client.y));
  return {screen.x(), screen.y()};
}

bool LinuxWindowing::applicationActive() {
  return QApplication::activeWindow() != nullptr;
}

}  // namespace linuxqt
