// The display's XEmbed tray host, seen through the X server: whether a program's icon has docked.
#pragma once

#include <xcb/xcb.h>

#include <memory>
#include <string>

namespace bench {

class TrayHostDisplay {
 public:
  // Opens the display of DISPLAY; throws std::runtime_error when there is none.
  TrayHostDisplay();

  // The owner of the screen's system tray selection; throws when no tray host runs.
  xcb_window_t trayHost();

  // Whether a window of the class, by either of its two names, has been taken into a top-level
  // window of another class: the icon docked in the tray host's panel.
  bool docked(const std::string& windowClass);

 private:
  // Whether a window of the class sits anywhere below the window.
  bool holds(xcb_window_t window, const std::string& windowClass);
  bool hasClass(xcb_window_t window, const std::string& windowClass);

  int screen_ = 0;
  std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection_;
};

}  // namespace bench
