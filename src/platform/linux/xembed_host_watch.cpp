// The tray selection's owner, asked on Qt's own connection so that its destruction arrives among
// the events Qt reads.
#include "platform/linux/xembed_host_watch.h"

#include <QCoreApplication>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "platform/linux/x11_session.h"

namespace linuxqt {

namespace {

// The screen rootOf answers for; an XEmbed host owns one such selection per screen.
constexpr char kTraySelection[] = "_NET_SYSTEM_TRAY_S0";

xcb_window_t selectionOwner(xcb_connection_t* connection) {
  const xcb_atom_t selection = atomNamed(connection, kTraySelection);
  if (selection == XCB_ATOM_NONE) return XCB_WINDOW_NONE;
  xcb_get_selection_owner_reply_t* reply = xcb_get_selection_owner_reply(
      connection, xcb_get_selection_owner(connection, selection), nullptr);
  if (reply == nullptr) return XCB_WINDOW_NONE;
  const xcb_window_t owner = reply->owner;
  std::free(reply);
  return owner;
}

}  // namespace

XEmbedHostWatch::XEmbedHostWatch(std::function<void()> gone) : gone_(std::move(gone)) {
  QCoreApplication::instance()->installNativeEventFilter(this);
}

XEmbedHostWatch::~XEmbedHostWatch() {
  if (QCoreApplication* application = QCoreApplication::instance()) {
    application->removeNativeEventFilter(this);
  }
}

bool XEmbedHostWatch::watchOwner() {
  owner_ = XCB_WINDOW_NONE;
  xcb_connection_t* connection = x11Connection();
  if (connection == nullptr) return false;
  const xcb_window_t owner = selectionOwner(connection);
  if (owner == XCB_WINDOW_NONE) return false;
  // Qt watches the same window on this connection: its events are added to, not replaced. An
  // owner already gone has no attributes.
  xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
      connection, xcb_get_window_attributes(connection, owner), nullptr);
  if (attributes == nullptr) return false;
  const std::uint32_t events = attributes->your_event_mask | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
  std::free(attributes);
  xcb_change_window_attributes(connection, owner, XCB_CW_EVENT_MASK, &events);
  xcb_flush(connection);
  owner_ = owner;
  return true;
}

bool XEmbedHostWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (owner_ == XCB_WINDOW_NONE || eventType != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  if ((event->response_type & 0x7f) != XCB_DESTROY_NOTIFY) return false;
  if (reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window != owner_) return false;
  owner_ = XCB_WINDOW_NONE;
  gone_();
  // Qt sees the event too: it forgets the host and docks the icons in the next one.
  return false;
}

}  // namespace linuxqt
