// The base of the visible controls: the state the toolkit keeps, mirrored by a native peer once
// the form's window exists.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/windowing.h"
#include "toolkit/component.h"

namespace toolkit {

class Form;

using MouseEvent =
    std::function<void(Component& sender, platform::MouseButton button, platform::Point at)>;
using MouseMoveEvent = std::function<void(Component& sender, platform::Point at)>;

class Control : public Component, public platform::ControlListener {
 public:
  // parent null: the control sits on the form itself.
  Control(Form& owner, Control* parent, platform::ControlKind kind, std::string name);
  ~Control() override;

  Form& owner() { return owner_; }
  Control* parent() { return parent_; }

  platform::Rect bounds() const { return spec_.bounds; }
  void setBounds(platform::Rect bounds) { spec_.bounds = bounds; }

  const std::string& hint() const { return spec_.hint; }
  bool showHint() const { return spec_.showHint; }
  void setHint(const std::string& hint, bool showHint);

  const platform::Font& font() const { return spec_.font; }
  void setFont(const platform::Font& font) { spec_.font = font; }
  void setFontColor(platform::Color color);

  platform::Cursor cursor() const { return spec_.cursor; }
  void setCursor(platform::Cursor cursor) { spec_.cursor = cursor; }

  int tabOrder() const { return spec_.tabOrder; }
  void setTabOrder(int tabOrder) { spec_.tabOrder = tabOrder; }

  bool enabled() const { return spec_.enabled; }
  void setEnabled(bool enabled);

  bool visible() const { return spec_.visible; }
  void setVisible(bool visible);

  // Buttons, check boxes and fields take the keyboard focus; labels and panels do not.
  bool takesFocus() const;
  // Enabled and visible, and so is every panel it sits on.
  bool reachable() const;
  // Gives the control the keyboard focus, once its window exists, when it can take it.
  void setFocus();
  // Alt and a key: a control whose caption marks the key acts on it and answers true.
  virtual bool pressMnemonic(char32_t /*key*/) { return false; }

  // What assistive technology is told: the name a screen reader says (empty: the control's
  // text) and the role, when the kind alone does not say it.
  virtual std::string accessibleName() const { return {}; }
  platform::AccessibleRole accessibleRole() const { return spec_.accessibleRole; }
  void setAccessibleRole(platform::AccessibleRole role) { spec_.accessibleRole = role; }
  // A link's action, asked for by assistive technology: what a click does, when it is enabled.
  void nativeAccessibleAction() override;

  const platform::ControlSpec& description() const { return spec_; }
  platform::ControlPeer* peer() { return peer_.get(); }

  // Makes the native control; the form calls this for each control in layout order.
  void createPeer(platform::Windowing& windowing, platform::FormPeer& form);

  // Enter anywhere in the window presses the form's default button; Tab moves the focus on.
  void nativeKeyDown(platform::Key key) override;

  // Where the control's top-left corner lies in the form's client area.
  platform::Point clientOrigin() const;
  // A point of the control's own on the screen.
  platform::Point clientToScreen(platform::Point at);
  // Whether the control draws itself in its parent's window (a label) rather than in a window
  // of its own.
  bool windowed() const { return spec_.kind != platform::ControlKind::Label; }

  // The pointer notifications, with positions in the control's own coordinates. A derived control
  // extends them; calling these is the toolkit's own handling, which raises the events below.
  // Enter and leave come from idle processing, when the control under the pointer changes.
  virtual void mouseEntered() {}
  virtual void mouseLeft() {}
  virtual void mousePressed(platform::MouseButton button, platform::Point at);
  virtual void mouseReleased(platform::MouseButton button, platform::Point at);
  virtual void mouseMoved(platform::Point at);
  virtual void clicked();
  virtual void doubleClicked();

  MouseEvent onMouseDown;
  MouseEvent onMouseUp;
  MouseMoveEvent onMouseMove;
  NotifyEvent onClick;
  NotifyEvent onDblClick;

  // The capture and click rules: a left press on an enabled control captures the pointer and
  // marks the control clicked (the second press of a double click raises the double click and
  // does not mark it); the left release goes to the capturing control wherever the pointer is and
  // raises the click, before the release, when it lies inside the control. A disabled control
  // gets none of these (enter and leave still reach it).
  void nativePointer(const platform::PointerEvent& event) override;

 protected:
  // Whether the focus that went away went to another control of the same form: the one way of
  // leaving a control. Another window, a message box or a menu taking the keyboard is none.
  bool leftFor(const platform::FocusLoss& loss);
  // The text shown by the control (caption or field text).
  void setShownText(const std::string& text);
  platform::ControlSpec spec_;

 private:
  Form& owner_;
  Control* parent_;
  std::unique_ptr<platform::ControlPeer> peer_;
  bool clickMarked_ = false;
};

// A control that shows a caption: labels, buttons and check boxes.
class CaptionedControl : public Control {
 public:
  using Control::Control;

  const std::string& caption() const { return spec_.text; }
  void setCaption(const std::string& caption) { setShownText(caption); }
};

}  // namespace toolkit
