// The one Qt application of the test process, on the offscreen platform and with no session bus.
#pragma once

#include <QApplication>
#include <memory>

// Qt allows no second application in a process: every test that needs one takes this one.
inline QApplication& qtApplication() {
  static int argc = 1;
  static char name[] = "linux_tests";
  static char* argv[] = {name, nullptr};
  static std::unique_ptr<QApplication> application = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The machine's session bus is not the tests'.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/tavorix-test-bus");
    return std::make_unique<QApplication>(argc, argv);
  }();
  return *application;
}
