// The window and shell services of a platform made for a command-line run, which shows nothing:
// every call is a broken contract of the caller and throws std::logic_error, so that no such run
// can reach a display, a tray or an event loop by mistake.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/event_loop.h"
#include "platform/platform.h"
#include "platform/system.h"
#include "platform/tray.h"
#include "platform/windowing.h"

namespace platform::common {

class WindowlessLoop : public EventLoop {
 public:
  void run() override;
  void quit() override;
  std::unique_ptr<TimerPeer> createTimer(std::function<void()> tick) override;
  void setIdleHandler(std::function<void()> idle) override;
  void setTerminationHandler(std::function<void()> terminate) override;
  void leaveModalLoops() override;
};

class WindowlessWindowing : public Windowing {
 public:
  std::unique_ptr<FormPeer> createForm(const FormSpec& description,
                                       FormListener& listener) override;
  std::unique_ptr<ControlPeer> createControl(FormPeer& form, ControlPeer* parent,
                                             const ControlSpec& description,
                                             ControlListener& listener) override;
  std::unique_ptr<MenuPeer> createMenuBar(FormPeer& form, const std::vector<MenuItemSpec>& items,
                                          MenuListener& listener) override;
  std::unique_ptr<MenuPeer> createPopupMenu(const std::vector<MenuItemSpec>& items,
                                            MenuListener& listener) override;
  std::unique_ptr<IconPeer> createIconOfSizes(const std::vector<Image>& sizes) override;
  void setApplicationTitle(const std::string& title) override;
  void setHintHidePause(int milliseconds) override;
  void messageBox(const std::string& text, const std::string& caption, MessageIcon icon) override;
  bool askYesNo(const std::string& question, const std::string& caption) override;
  void beep() override;
  Point cursorPos() override;
  WindowAtPoint windowAt(Point screen) override;
  Point clientToScreen(FormPeer& form, Point client) override;
  bool applicationActive() override;
  Color systemColor(SystemColor role) override;
  std::vector<Rect> screenWorkAreas() override;
  int trayIconSize() override;
  bool trayPicksIconSize() override;
};

class WindowlessTray : public Tray {
 public:
  bool notify(TrayOp op, const TrayIconRecord& record) override;
  bool hostDrawsMenus() override;
  std::unique_ptr<MenuPeer> createIconMenu(NativeHandle window, std::uint32_t id,
                                           const std::vector<MenuItemSpec>& items,
                                           MenuListener& listener) override;
};

class WindowlessShell : public Shell {
 public:
  void openLink(const std::string& target, int showCommand) override;
  void restartMachine(std::uint32_t flags, std::uint32_t reason, RestartRefused refused) override;
};

// The four together, for a backend's windowless platform to hand out.
struct WindowlessServices {
  WindowlessLoop loop;
  WindowlessWindowing windowing;
  WindowlessTray tray;
  WindowlessShell shell;
};

// A backend's windowless platform: its own memory status, virtual memory, registry (made from
// the arguments given) and system, and the refusing window services.
template <typename Memory, typename Virtual, typename Store, typename Machine>
class WindowlessPlatform : public Platform {
 public:
  template <typename... StoreArguments>
  explicit WindowlessPlatform(StoreArguments&&... arguments)
      : registry_(std::forward<StoreArguments>(arguments)...) {}

  EventLoop& loop() override { return refusing_.loop; }
  Windowing& windowing() override { return refusing_.windowing; }
  Tray& tray() override { return refusing_.tray; }
  MemoryInfo& memory() override { return memory_; }
  VirtualMemory& virtualMemory() override { return virtualMemory_; }
  Registry& registry() override { return registry_; }
  System& system() override { return system_; }
  Shell& shell() override { return refusing_.shell; }

 private:
  WindowlessServices refusing_;
  Memory memory_;
  Virtual virtualMemory_;
  Store registry_;
  Machine system_;
};

}  // namespace platform::common
