// The Linux platform: Qt for the windows, the tray and the loop, /proc for the figures, a hive
// file for the registry. Refuses to start without a display rather than let Qt abort.
//
// Implements: the form, its controls, menus, hints and message boxes on Qt widgets (native on
// Wayland, else X11); the event loop and timers; tray icons through Qt, with their menu on
// StatusNotifierItem hosts; the memory status and processor load from /proc; virtual memory on
// mmap; the registry as a REGEDIT4 file, the Run key's value as the XDG autostart entry; links
// through xdg-open, the restart through logind; SIGTERM, SIGINT, SIGHUP and the session's end.
// Leaves out: the process's virtual address figures (left at 0), performance objects but the
// Processor one, HKEY_DYN_DATA's statistics, balloon tips, session save and restore, and window
// places on Wayland, which tells a program none.
#include <xcb/xcb.h>

#include <unistd.h>
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/linux/accessible.h"
#include "platform/linux/autostart_entry.h"
#include "platform/linux/event_loop.h"
#include "platform/linux/hive_file.h"
#include "platform/linux/linux_platform.h"
#include "platform/linux/memory_info.h"
#include "platform/linux/qt_arguments.h"
#include "platform/linux/registry.h"
#include "platform/linux/session.h"
#include "platform/linux/shell.h"
#include "platform/linux/system.h"
#include "platform/linux/tray.h"
#include "platform/linux/virtual_memory.h"
#include "platform/linux/windowing.h"
#include "platform/platform.h"

namespace linuxqt {

namespace {

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

using XConnection = std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)>;

// The platform Qt will take: the one named on the command line, else QT_QPA_PLATFORM's.
std::string chosenPlatform(const std::vector<std::string>& toolkitArguments) {
  return qtArgumentValue(toolkitArguments, "platform").value_or(environment("QT_QPA_PLATFORM"));
}

// In a Wayland session the program runs on Wayland natively, and on X11 (Xwayland) where Qt's
// Wayland platform is not installed. A platform chosen by hand is taken as it is.
bool waylandFirst(const std::vector<std::string>& toolkitArguments) {
  return chosenPlatform(toolkitArguments).empty() && !environment("WAYLAND_DISPLAY").empty();
}

// Throws when Qt would find no display to open: the one named on the command line, else
// DISPLAY's. A platform chosen by hand other than X (the offscreen one, say) is taken as it is.
// The connection is to be held until Qt has its own: a server with no other client resets when
// the last one leaves, and refuses clients meanwhile.
XConnection checkDisplay(const std::vector<std::string>& toolkitArguments) {
  XConnection none(nullptr, &xcb_disconnect);
  const std::string chosen = chosenPlatform(toolkitArguments);
  if (!chosen.empty() && !chosen.starts_with("xcb")) return none;
  if (waylandFirst(toolkitArguments)) return none;
  const std::string display =
      qtArgumentValue(toolkitArguments, "display").value_or(environment("DISPLAY"));
  if (display.empty()) throw std::runtime_error("no display: DISPLAY is not set");
  XConnection connection(xcb_connect(display.c_str(), nullptr), &xcb_disconnect);
  if (xcb_connection_has_error(connection.get()) != 0) {
    throw std::runtime_error("cannot open the display " + display);
  }
  return connection;
}

// Should Qt still fail to start, its fatal message becomes our one line and status 1.
QtMessageHandler previousHandler = nullptr;

void startupMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtFatalMsg) {
    const std::string text = message.section('\n', 0, 0).toStdString();
    std::fprintf(stderr, "tavorix: %s\n", text.c_str());
    std::_Exit(1);
  }
  if (previousHandler != nullptr) previousHandler(type, context, message);
}

std::unique_ptr<QApplication> startQt(const std::vector<std::string>& toolkitArguments) {
  const XConnection probe = checkDisplay(toolkitArguments);
  // Qt gets the program's name, the platforms to try, and the arguments meant for it; it keeps
  // them for as long as it runs.
  static std::vector<std::string> arguments;
  static std::vector<char*> argv;
  static int argc = 0;
  arguments = {"tavorix"};
  if (waylandFirst(toolkitArguments))
    arguments.insert(arguments.end(), {"-platform", "wayland;xcb"});
  arguments.insert(arguments.end(), toolkitArguments.begin(), toolkitArguments.end());
  argv.clear();
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  argc = static_cast<int>(arguments.size());
  // The title hosts list tray items by; the desktop entry and Wayland app id the desktop matches
  // the window and its icon with.
  QCoreApplication::setApplicationName(QStringLiteral("Tavorix"));
  QGuiApplication::setDesktopFileName(QStringLiteral("tavorix"));
  previousHandler = qInstallMessageHandler(startupMessage);
  auto application = std::make_unique<QApplication>(argc, argv.data());
  qInstallMessageHandler(previousHandler);
  // What Qt took is gone from its list; what is left was meant for nobody.
  const QStringList left = QCoreApplication::arguments();
  if (left.size() > 1) throw std::invalid_argument("unknown argument " + left[1].toStdString());
  // The main window is hidden most of the time: closing a message box must not end the program.
  application->setQuitOnLastWindowClosed(false);
  installAccessibility();
  return application;
}

class LinuxPlatform : public platform::Platform {
 public:
  LinuxPlatform(const platform::AutoLaunchValue& autoLaunch,
                const std::vector<std::string>& toolkitArguments)
      : application_(startQt(toolkitArguments)),
        tray_(windowing_),
        registry_(defaultHivePath(), defaultAutostartPath(), autoLaunch),
        session_(windowing_, loop_) {}

  platform::EventLoop& loop() override { return loop_; }
  platform::Windowing& windowing() override { return windowing_; }
  platform::Tray& tray() override { return tray_; }
  platform::MemoryInfo& memory() override { return memory_; }
  platform::VirtualMemory& virtualMemory() override { return virtualMemory_; }
  platform::Registry& registry() override { return registry_; }
  platform::System& system() override { return system_; }
  platform::Shell& shell() override { return shell_; }

 private:
  // First made, last gone: every Qt object below needs it.
  std::unique_ptr<QApplication> application_;
  LinuxEventLoop loop_;
  LinuxWindowing windowing_;
  LinuxTray tray_;
  LinuxMemoryInfo memory_;
  linuxqt::LinuxVirtualMemory virtualMemory_;
  LinuxRegistry registry_;
  LinuxSystem system_;
  LinuxShell shell_;
  SessionWatch session_;
};

}  // namespace

std::unique_ptr<platform::Platform> createLinuxPlatform(
    const platform::AutoLaunchValue& autoLaunch, const std::vector<std::string>& toolkitArguments) {
  return std::make_unique<LinuxPlatform>(autoLaunch, toolkitArguments);
}

std::vector<std::string> qtOptions() {
  return {
      // QGuiApplication's, -display and -geometry of them on X11 only
      "platform",
      "platformpluginpath",
      "platformtheme",
      "plugin",
      "qwindowgeometry",
      "qwindowicon",
      "qwindowtitle",
      "reverse",
      "session",
      "display",
      "geometry",
      // QApplication's and QCoreApplication's
      "style",
      "style=",
      "stylesheet",
      "stylesheet=",
      "widgetcount",
      "qmljsdebugger",
      "qmljsdebugger=",
  };
}

}  // namespace linuxqt

namespace platform {

std::unique_ptr<Platform> createNativePlatform(const AutoLaunchValue& autoLaunch) {
  return linuxqt::createLinuxPlatform(autoLaunch, {});
}

}  // namespace platform
