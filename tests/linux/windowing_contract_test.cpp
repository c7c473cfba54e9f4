// The Qt windowing held to the keyboard rules every backend keeps, on Qt's offscreen platform:
// keys are sent to the focus widget, and Qt asks for the shortcut override first as it does for a
// key the user presses.
#include "contract/windowing_contract.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>

#include "linux/registry_fixture.h"
#include "platform/linux/controls.h"
#include "platform/linux/event_loop.h"
#include "platform/linux/memory_info.h"
#include "platform/linux/registry.h"
#include "platform/linux/shell.h"
#include "platform/linux/system.h"
#include "platform/linux/tray.h"
#include "platform/linux/virtual_memory.h"
#include "platform/linux/windowing.h"
#include "qt_test_application.h"

namespace contract {

namespace {

// The Linux services; the registry's files are never written by these tests (and do not exist).
class LinuxTestPlatform : public platform::Platform {
 public:
  platform::EventLoop& loop() override { return loop_; }
  platform::Windowing& windowing() override { return windowing_; }
  platform::Tray& tray() override { return tray_; }
  platform::MemoryInfo& memory() override { return memory_; }
  platform::VirtualMemory& virtualMemory() override { return virtualMemory_; }
  platform::Registry& registry() override { return registry_; }
  platform::System& system() override { return system_; }
  platform::Shell& shell() override { return shell_; }

 private:
  linuxqt::LinuxEventLoop loop_;
  linuxqt::LinuxWindowing windowing_;
  linuxqt::LinuxTray tray_{windowing_};
  linuxqt::LinuxMemoryInfo memory_;
  linuxqt::LinuxVirtualMemory virtualMemory_;
  linuxqt::LinuxRegistry registry_{"/nonexistent/tavorix-contract/registry.reg",
                                   "/nonexistent/tavorix-contract/autostart/tavorix.desktop",
                                   testing::registry::kAutoLaunch};
  linuxqt::LinuxSystem system_;
  linuxqt::LinuxShell shell_;
};

}  // namespace

class LinuxWindowingBackend {
 public:
  LinuxWindowingBackend() { qtApplication(); }
  platform::Platform& platform() { return platform_; }

  void settle() {
    QApplication::processEvents();
    // Offscreen has no window manager: the shown form (or the box over it) is made active as
    // one would make it.
    if (QApplication::activeModalWidget() == nullptr && QApplication::activeWindow() == nullptr) {
      for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && qobject_cast<QMainWindow*>(window) != nullptr) {
          window->activateWindow();
          QApplication::setActiveWindow(window);
        }
      }
    }
    QApplication::processEvents();
  }
  platform::NativeHandle focus() {
    QWidget* widget = QApplication::focusWidget();
    return widget != nullptr ? linuxqt::peerHandleOf(widget, widget->window()) : nullptr;
  }
  void pressTab(bool shift) {
    send(shift ? Qt::Key_Backtab : Qt::Key_Tab, shift ? Qt::ShiftModifier : Qt::NoModifier, {});
  }
  void pressAlt(char32_t key) {
    const QString text = QString::fromUcs4(&key, 1);
    send(keyCode(text), Qt::AltModifier, text.toLower());
  }
  void type(const std::string& text) {
    for (const char32_t ch : QString::fromStdString(text).toUcs4()) {
      const QString character = QString::fromUcs4(&ch, 1);
      send(keyCode(character), Qt::NoModifier, character);
    }
  }
  void paste(const std::string& text) {
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
    if (auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget())) edit->end(false);
    send(Qt::Key_V, Qt::ControlModifier, {});
  }
  void closeNextBox() {
    // Polled from the box's own loop; answered once it has had the focus for a while.
    auto* poll = new QTimer(QApplication::instance());
    QObject::connect(poll, &QTimer::timeout, poll, [poll] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr || !box->isVisible()) return;
      QTimer::singleShot(50, box, [box] { box->accept(); });
      poll->deleteLater();
      poll->stop();
    });
    poll->start(20);
  }
  void closeNextMenu() {
    auto* poll = new QTimer(QApplication::instance());
    QObject::connect(poll, &QTimer::timeout, poll, [poll] {
      QWidget* menu = QApplication::activePopupWidget();
      if (menu == nullptr) return;
      QTimer::singleShot(50, menu, [menu] { menu->close(); });
      poll->deleteLater();
      poll->stop();
    });
    poll->start(20);
  }

 private:
  static int keyCode(const QString& character) {
    const char32_t ch = character.toUpper().toUcs4().value(0);
    return ch > 0x20 && ch < 0x7F ? static_cast<int>(ch) : Qt::Key_unknown;
  }
  void send(int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    QWidget* target = QApplication::focusWidget();
    if (target == nullptr) throw std::logic_error("no widget has the focus");
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &release);
    QApplication::processEvents();
  }

  LinuxTestPlatform platform_;
};

INSTANTIATE_TYPED_TEST_SUITE_P(LinuxContract, WindowingContract, LinuxWindowingBackend);

}  // namespace contract
