// Tells when the X11 notification area that docks the icons by XEmbed goes away.
#pragma once

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <functional>

namespace linuxqt {

// Watches the window that holds the first screen's tray selection: when it is destroyed (its
// program ended), calls back from Qt's event handling, before Qt has seen the event itself. No
// timer: the X server sends the event.
class XEmbedHostWatch : public QAbstractNativeEventFilter {
 public:
  explicit XEmbedHostWatch(std::function<void()> gone);
  ~XEmbedHostWatch() override;
  XEmbedHostWatch(const XEmbedHostWatch&) = delete;
  XEmbedHostWatch& operator=(const XEmbedHostWatch&) = delete;

  // Watches the selection's present owner in place of any earlier one. False when there is none
  // (no XEmbed host, or not on X11).
  bool watchOwner();
  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  std::function<void()> gone_;
  xcb_window_t owner_ = XCB_WINDOW_NONE;
};

}  // namespace linuxqt
