// Asks a window to close as a title-bar close button does: WM_DELETE_WINDOW in WM_PROTOCOLS.
// Works on hidden windows too, which a window manager's close command does not reach.
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Sends one synthetic ClientMessage to the window named on the command line and tells by the exit
// code how that went: 0 when the X server took the request, 1 for a display or X error, 2 for a
// bad argument. main parses the id, connects, looks up two atoms, with a round trip to the server
// for each, and then waits for the answer to the send. An exit code of 0 does not say that the
// window has closed.
xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
  const auto cookie =
      xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
  std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
      xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
  return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: x_close_window WINDOW-ID\n");
    return 2;
  }
  char* end = nullptr;
  // Base 0 takes the id as 0x1a or 26 alike.
  const unsigned long window = std::strtoul(argv[1], &end, 0);
  if (end == argv[1] || *end != '\0' || window == 0) {
    std::fprintf(stderr, "x_close_window: bad window id %s\n", argv[1]);
    return 2;
  }
  std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(
      xcb_connect(nullptr, nullptr), &xcb_disconnect);
  if (xcb_connection_has_error(connection.get()) != 0) {
    std::fprintf(stderr, "x_close_window: cannot open the display\n");
    return 1;
  }
  xcb_client_message_event_t event = {};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = static_cast<xcb_window_t>(window);
  event.type = atom(connection.get(), "WM_PROTOCOLS");
  event.data.data32[0] = atom(connection.get(), "WM_DELETE_WINDOW");
  event.data.data32[1] = XCB_CURRENT_TIME;
  // With an empty event mask the server delivers to the client that created the window. The
  // checked form lets xcb_request_check below wait for the outcome before the connection is
  // dropped.
  const auto cookie =
      xcb_send_event_checked(connection.get(), 0, event.window, XCB_EVENT_MASK_NO_EVENT,
                             reinterpret_cast<const char*>(&event));
  if (std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> error(
          xcb_request_check(connection.get(), cookie), &std::free);
      error) {
    std::fprintf(stderr, "x_close_window: X error %d\n", error->error_code);
    return 1;
  }
  return 0;
}
