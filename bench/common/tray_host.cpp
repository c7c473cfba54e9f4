// The tray host and its docked icons, read with plain xcb requests.
#include "common/tray_host.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace bench {

namespace {

// xcb hands each reply over as malloc'd memory that the caller must free; this pairs it with
// std::free, so the early returns and throws below release it too.
template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

}  // namespace

// xcb_connect writes the default screen's number into screen_, which works because screen_ is
// declared before connection_ and so already holds its 0. A failed connect still returns a
// connection object, so the error is asked for separately.
TrayHostDisplay::TrayHostDisplay() : connection_(xcb_connect(nullptr, &screen_), &xcb_disconnect) {
  if (xcb_connection_has_error(connection_.get()) != 0) {
    throw std::runtime_error("cannot open the display");
  }
}

xcb_window_t TrayHostDisplay::trayHost() {
  const std::string name = "_NET_SYSTEM_TRAY_S" + std::to_string(screen_);
  // The 0 lets the server create the atom if no one has yet, so an absent tray host shows up below
  // as a selection without an owner.
  const auto atomCookie =
      xcb_intern_atom(connection_.get(), 0, static_cast<std::uint16_t>(name.size()), name.c_str());
  ReplyPtr<xcb_intern_atom_reply_t> atom(
      xcb_intern_atom_reply(connection_.get(), atomCookie, nullptr), &std::free);
  if (!atom) throw std::runtime_error("the display has no atom " + name);
  ReplyPtr<xcb_get_selection_owner_reply_t> owner(
      xcb_get_selection_owner_reply(
          connection_.get(), xcb_get_selection_owner(connection_.get(), atom->atom), nullptr),
      &std::free);
  if (!owner || owner->owner == XCB_WINDOW_NONE) {
    throw std::runtime_error("no tray host runs on the display");
  }
  return owner->owner;
}

bool TrayHostDisplay::docked(const std::string& windowClass) {
  auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection_.get()));
  // Screens can only be walked one by one; the walk stops at the last one even if screen_ is
  // larger.
  for (int n = 0; n < screen_ && screens.rem > 1; ++n) xcb_screen_next(&screens);
  const xcb_window_t root = screens.data->root;
  ReplyPtr<xcb_query_tree_reply_t> tree(
      xcb_query_tree_reply(connection_.get(), xcb_query_tree(connection_.get(), root), nullptr),
      &std::free);
  if (!tree) return false;
  const xcb_window_t* topLevels = xcb_query_tree_children(tree.get());
  for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
    // A top-level window that itself has the class is skipped with its subtree, so a program's own
    // window around its icon does not count as docked.
    if (!hasClass(topLevels[i], windowClass) && holds(topLevels[i], windowClass)) return true;
  }
  return false;
}

bool TrayHostDisplay::holds(xcb_window_t window, const std::string& windowClass) {
  ReplyPtr<xcb_query_tree_reply_t> tree(
      xcb_query_tree_reply(connection_.get(), xcb_query_tree(connection_.get(), window), nullptr),
      &std::free);
  // A window can vanish between two requests; its missing reply counts as having no children, and
  // the search goes on with its siblings.
  if (!tree) return false;
  const xcb_window_t* children = xcb_query_tree_children(tree.get());
  for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
    if (hasClass(children[i], windowClass) || holds(children[i], windowClass)) return true;
  }
  return false;
}

bool TrayHostDisplay::hasClass(xcb_window_t window, const std::string& windowClass) {
  ReplyPtr<xcb_get_property_reply_t> property(
      xcb_get_property_reply(
          connection_.get(),
          xcb_get_property(connection_.get(), 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 64),
          nullptr),
      &std::free);
  if (!property) return false;
  // Two NUL-terminated names: the instance, then the class.
  const auto* text = static_cast<const char*>(xcb_get_property_value(property.get()));
  const std::string names(text,
                          static_cast<std::size_t>(xcb_get_property_value_length(property.get())));
  // With "ab\0Cd\0", at goes 0, 3, 6 and the loop ends at the size, 6. The min covers a last name
  // without its NUL, and an absent property gives an empty string and no match.
  for (std::size_t at = 0; at < names.size();) {
    const std::size_t end = std::min(names.find('\0', at), names.size());
    if (names.compare(at, end - at, windowClass) == 0) return true;
    at = end + 1;
  }
  return false;
}

}  // namespace bench
