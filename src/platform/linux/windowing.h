// Qt windowing: makes the peers, and knows the live forms and icons by their handles so that
// the tray can reach them.
#pragma once

#include <QPointer>
#include <QWidget>
#include <map>
#include <string>
#include <vector>

#include "platform/windowing.h"

class QIcon;

namespace linuxqt {

class LinuxIcon;

class LinuxWindowing : public platform::Windowing {
 public:
  std::unique_ptr<platform::FormPeer> createForm(const platform::FormSpec& description,
                                                 platform::FormListener& listener) override;
  std::unique_ptr<platform::ControlPeer> createControl(
      platform::FormPeer& form, platform::ControlPeer* parent,
      const platform::ControlSpec& description, platform::ControlListener& listener) override;
  std::unique_ptr<platform::MenuPeer> createMenuBar(
      platform::FormPeer& form, const std::vector<platform::MenuItemSpec>& items,
      platform::MenuListener& listener) override;
  std::unique_ptr<platform::MenuPeer> createPopupMenu(
      const std::vector<platform::MenuItemSpec>& items, platform::MenuListener& listener) override;
  std::unique_ptr<platform::IconPeer> createIconOfSizes(
      const std::vector<platform::Image>& sizes) override;
  void setApplicationTitle(const std::string& title) override;
  void setHintHidePause(int milliseconds) override;
  void messageBox(const std::string& text, const std::string& caption,
                  platform::MessageIcon icon) override;
  bool askYesNo(const std::string& question, const std::string& caption) override;
  void beep() override;
  platform::Point cursorPos() override;
  platform::WindowAtPoint windowAt(platform::Point screen) override;
  platform::Point clientToScreen(platform::FormPeer& form, platform::Point client) override;
  bool applicationActive() override;
  platform::Color systemColor(platform::SystemColor role) override;
  std::vector<platform::Rect> screenWorkAreas() override;
  // 16 pixels at the screen's scale.
  int trayIconSize() override;
  // StatusNotifierItem hosts and scaled XEmbed trays draw the icon at their panel's size.
  bool trayPicksIconSize() override { return true; }

  // The listener of the live form with this handle, or null.
  platform::FormListener* formListener(platform::NativeHandle handle) const;
  // The first form made that is still alive: the one the session and the signals close.
  platform::FormListener* mainFormListener() const;
  // The picture of the live icon with this handle, or null.
  const QIcon* icon(platform::NativeHandle handle) const;

  // Peers tell when they go away.
  void forgetForm(platform::NativeHandle handle);
  void forgetIcon(platform::NativeHandle handle);

 private:
  struct FormEntry {
    platform::FormListener* listener = nullptr;
    QPointer<QWidget> window;
    platform::FormPeer* peer = nullptr;
  };
  std::vector<std::pair<platform::NativeHandle, FormEntry>> forms_;  // in creation order
  std::map<platform::NativeHandle, LinuxIcon*> icons_;
  std::vector<QPointer<QWidget>> hinted_;
  std::string applicationTitle_;
  int hintHidePause_ = 2500;
};

}  // namespace linuxqt
