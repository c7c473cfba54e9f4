// Fake windowing: headless peers that record what they are told and let a test act as the user.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/fake/menu.h"
#include "platform/windowing.h"

namespace fake {

class FakeWindowing;

struct FakeControl : platform::ControlPeer {
  ~FakeControl() override;
  FakeWindowing* owner = nullptr;
  platform::ControlSpec state;  // as last shown
  platform::ControlListener* listener = nullptr;
  FakeControl* parent = nullptr;

  void setText(const std::string& text) override { state.text = text; }
  void setChecked(bool checked) override { state.checked = checked; }
  void setEnabled(bool enabled) override { state.enabled = enabled; }
  void setVisible(bool visible) override { state.visible = visible; }
  void setFontColor(platform::Color color) override {
    state.font.color = color;
    ++fontColorWrites;
  }
  void setAccessibleValue(const platform::AccessibleValue& value) override {
    state.accessibleValue = value;
  }
  void setFocus() override;
  void setPointerCapture(bool captured) override { pointerCaptured = captured; }
  platform::NativeHandle handle() const override { return const_cast<FakeControl*>(this); }

  int fontColorWrites = 0;
  bool pointerCaptured = false;

  // What the user does. A disabled control (or one on a disabled parent) gets none of it. A
  // click, typing, a key or a paste goes to a control that has the focus, or takes it first.
  void userClick();
  // Types the characters one by one through the key filter; refused ones are dropped, and so
  // are those past the maximum length, as an edit control limits typing.
  void userType(const std::string& characters);
  // The text as the user's editing leaves it, whole; the focus stays where it was.
  void userSetText(const std::string& text);
  // Pastes at the end of the text, with nothing selected.
  void userPaste(const std::string& clipboard);
  void userKey(platform::Key key);
  // Tab: the toolkit moves the focus on.
  void userLeave() { userKey(platform::Key::Tab); }
  void userSpin(int step, bool pressed);
  // A screen reader invokes the control's action.
  void userAccessibleAction() { listener->nativeAccessibleAction(); }
  // A pointer event at a point of the control's own, reported as a system reports it (to a
  // disabled control too: the toolkit decides). A press or a move puts the pointer there.
  void userPointer(platform::PointerAction action, platform::MouseButton button,
                   platform::Point at);
  // The point of the control's own on the screen.
  platform::Point screenPoint(platform::Point at) const;
  bool reachable() const;
  bool hasFocus() const;

 private:
  void takeFocus();
};

struct FakeForm : platform::FormPeer {
  ~FakeForm() override;
  FakeWindowing* owner = nullptr;
  platform::FormSpec description;
  std::string caption;
  platform::Point position;
  bool visible = false;
  int showCount = 0;
  platform::FormListener* listener = nullptr;

  void setCaption(const std::string& text) override { caption = text; }
  void setPosition(platform::Point topLeft) override { position = topLeft; }
  // The client area with the caption and menu bar above it and a border round it.
  platform::Rect frame() const override;
  // Shown, the window is active: the control that had the focus gets it back, or the toolkit is
  // told that none has it. Hidden, it loses the activation.
  void setVisible(bool shown) override;
  platform::NativeHandle handle() const override { return const_cast<FakeForm*>(this); }

  // Alt and a key, as the keyboard gives them in the window; true when the form took it.
  bool userAltKey(char32_t key) { return listener->nativeAltKey(key); }
};

struct FakeIcon : platform::IconPeer {
  ~FakeIcon() override;
  FakeWindowing* owner = nullptr;
  // The first of the sizes, and all of them.
  platform::Image image;
  std::vector<platform::Image> sizes;
  platform::NativeHandle handle() const override { return const_cast<FakeIcon*>(this); }
};

struct MessageBoxRecord {
  std::string text;
  std::string caption;
  platform::MessageIcon icon;
};

class FakeWindowing : public platform::Windowing {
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
  void setApplicationTitle(const std::string& title) override { applicationTitle = title; }
  void setHintHidePause(int milliseconds) override { hintHidePause = milliseconds; }
  void messageBox(const std::string& text, const std::string& caption,
                  platform::MessageIcon icon) override;
  bool askYesNo(const std::string& question, const std::string& caption) override;
  void beep() override { ++beeps; }
  platform::Point cursorPos() override { return cursor; }
  // Ours where the form is shown, unless the other program's window covers the point.
  platform::WindowAtPoint windowAt(platform::Point screen) override;
  platform::Point clientToScreen(platform::FormPeer& form, platform::Point client) override;
  bool applicationActive() override { return active; }
  platform::Color systemColor(platform::SystemColor) override { return infoBackground; }
  std::vector<platform::Rect> screenWorkAreas() override { return workAreas; }
  int trayIconSize() override { return trayIconPixels; }
  bool trayPicksIconSize() override { return trayPicksSize; }

  // The control with the keyboard focus, or null.
  FakeControl* focus() const { return focus_; }

  // Peers that are alive, by the name they were created with.
  FakeControl& control(const std::string& name);
  bool hasControl(const std::string& name) const { return controls_.count(name) != 0; }
  FakeForm& form();
  bool hasForm() const { return form_ != nullptr; }
  FakeMenu& menuBar();
  FakeMenu& popupMenu();
  // Whether the handle is that of a live form, or of a live icon.
  bool isWindow(platform::NativeHandle handle) const;
  bool isIcon(platform::NativeHandle handle) const { return icons_.contains(handle); }

  std::string applicationTitle;
  int hintHidePause = 0;
  int beeps = 0;
  platform::Point cursor;
  // How often windowAt was asked.
  int windowAtQueries = 0;
  // Whether a window of ours is the active one.
  bool active = true;
  // Another program's window over this part of the screen (empty: none).
  platform::Rect otherWindow;
  // Where a form's client area begins, from its top-left corner: below its caption and menu bar.
  static constexpr platform::Point kClientOffset{4, 42};
  // The screens' work areas; none unless a test sets them.
  std::vector<platform::Rect> workAreas;
  // What the system reports as the tool tips' background; a test chooses it.
  platform::Color infoBackground = 0xE1FFFF;
  // The notification area's picture size; a test chooses it.
  int trayIconPixels = 16;
  bool trayPicksSize = false;
  // The form moved to a screen whose notification area shows pictures of this side: the form is
  // told that its scale changed, as a backend tells it once the window is laid out again.
  void changeScale(int trayPixels);
  std::vector<MessageBoxRecord> messageBoxes;
  // Runs while a message box is open (a real one runs a message loop meanwhile).
  std::function<void(const MessageBoxRecord&)> whileMessageBoxOpen;
  struct QuestionRecord {
    std::string question;
    std::string caption;
  };
  std::vector<QuestionRecord> questions;
  // The user's answer to a Yes/No question, true for Yes; unset, the user takes the default, No.
  std::function<bool(const QuestionRecord&)> answerQuestion;

 private:
  friend struct FakeControl;
  friend struct FakeForm;
  friend struct FakeMenu;
  friend struct FakeIcon;
  // The focus goes to `to` (null: away from every control) and the control that had it is told.
  void moveFocus(FakeControl* to, platform::FocusCause cause);
  bool alive(const FakeControl* control) const;
  // While a modal window or a pop-up has the keyboard: the focus is away, and comes back after.
  void withFocusAway(platform::FocusCause cause, const std::function<void()>& action);

  std::map<std::string, FakeControl*> controls_;
  FakeControl* focus_ = nullptr;
  FakeControl* lastFocus_ = nullptr;  // restored when the window is active again
  FakeForm* form_ = nullptr;
  FakeMenu* menuBar_ = nullptr;
  FakeMenu* popupMenu_ = nullptr;
  std::set<platform::NativeHandle> icons_;
};

}  // namespace fake
