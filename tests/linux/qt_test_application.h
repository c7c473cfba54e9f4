// The one Qt application of the test process, on the offscreen platform and with no session bus.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

inline std::unique_ptr<QApplication>& qtApplicationSlot() {
  static std::unique_ptr<QApplication> application;
  return application;
}

// The application goes when the tests end, before the statics its destructor needs once a window
// was shown.
class QtApplicationEnvironment : public testing::Environment {
 public:
  void TearDown() override { qtApplicationSlot().reset(); }
};

inline testing::Environment* const kQtApplicationEnvironment =
    testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

// Qt allows no second application in a process: every test that needs one takes this one.
inline QApplication& qtApplication() {
  static int argc = 1;
  static char name[] = "linux_tests";
  static char* argv[] = {name, nullptr};
  std::unique_ptr<QApplication>& application = qtApplicationSlot();
  if (!application) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The machine's session bus is not the tests'.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/tavorix-test-bus");
    application = std::make_unique<QApplication>(argc, argv);
  }
  return *application;
}
