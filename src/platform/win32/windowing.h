// Windows, controls, menus, icons and message boxes on user32, gdi32 and comctl32.
#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/win32/application_window.h"
#include "platform/win32/handles.h"
#include "platform/win32/layout_scale.h"
#include "platform/windowing.h"

namespace win32 {

// Declared only, since this header needs no more than pointers and references to it.
class Win32Form;

class Win32Windowing : public platform::Windowing {
 public:
  Win32Windowing();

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
  void beep() override { MessageBeep(MB_OK); }
  platform::Point cursorPos() override;
  platform::WindowAtPoint windowAt(platform::Point screen) override;
  platform::Point clientToScreen(platform::FormPeer& form, platform::Point client) override;
  bool applicationActive() override;
  platform::Color systemColor(platform::SystemColor role) override;
  std::vector<platform::Rect> screenWorkAreas() override;
  int trayIconSize() override;
  bool trayPicksIconSize() override { return false; }

  // The window a pop-up menu reports to: the latest form.
  HWND menuOwner() const;
  UINT taskbarCreatedMessage() const { return taskbarCreated_; }
  // The owner of every form, made with the first one.
  ApplicationWindow& applicationWindow();
  void formDestroyed(Win32Form& form);
  // The font described, its height scaled; made once and kept while the windowing lives.
  HFONT font(const platform::Font& font, const LayoutScale& scale);

 private:
  UINT taskbarCreated_;
  // Kept apart from the window, which may not exist yet when the title is set.
  std::string title_;
  // In force until setHintHidePause is called: 2500 milliseconds, or two and a half seconds.
  int hintHidePause_ = 2500;
  // The latest form, not owned; null before the first one and after that form is destroyed.
  Win32Form* form_ = nullptr;
  // The forms not yet reported destroyed, in the order they were made, not owned; windowAt
  // searches them.
  std::vector<Win32Form*> forms_;
  // Null until applicationWindow is first called.
  std::unique_ptr<ApplicationWindow> applicationWindow_;
  // Keyed by face, height, bold and underline, in the order font() builds the tuple. Entries are
  // never removed, so a handle given to a control stays good as long as this object lives.
  std::map<std::tuple<std::string, int, bool, bool>, UniqueFont> fonts_;
};

}  // namespace win32
