// Native windows, controls, menus, icons and message boxes. The toolkit owns every state and rule;
// a peer only shows what it is told and reports what the user does through its listener. No call
// here throws unless its comment says so; a listener's calls must not throw either.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/types.h"

namespace platform {

enum class ControlKind { Panel, Label, Button, CheckBox, SpinEdit };

enum class Key { Up, Down, Enter, Tab, BackTab };

// Why a control lost the keyboard focus, as the system tells it.
enum class FocusCause {
  Moved,        // the user or the program moved it: Tab, a click, a mnemonic
  Deactivated,  // another window took the activation: a message box, another program
  Popup,        // a pop-up menu or the menu bar took the keyboard
};

struct FocusLoss {
  FocusCause cause = FocusCause::Moved;
  // The peer handle of the control that has the focus now; null when no control of the form does.
  NativeHandle to = nullptr;
};

enum class MouseButton { Left, Right, Middle };

// What the pointer did, as the system reports it: the second press of a double click is its own
// action.
enum class PointerAction { Press, DoublePress, Release, Move };

struct PointerEvent {
  PointerAction action = PointerAction::Move;
  MouseButton button = MouseButton::Left;
  Point position;  // in the control's own coordinates
};

// What assistive technology (a screen reader) is told a control is, beyond what its kind says.
enum class AccessibleRole {
  Standard,  // what the kind makes it: a panel, a label, a push button, a check box, a spin button
  Link,      // a label that opens a link, with an action that does what a click does
};

// A spin field's number and bounds, as assistive technology reads them.
struct AccessibleValue {
  int current = 0;
  int minimum = 0;
  int maximum = 0;
  bool operator==(const AccessibleValue&) const = default;
};

struct ControlSpec {
  ControlKind kind = ControlKind::Label;
  std::string name;
  Rect bounds;  // relative to the parent's client area
  std::string text;
  std::string hint;
  bool showHint = false;
  Font font;
  Cursor cursor = Cursor::Default;
  bool hasBackground = false;
  Color background = 0;
  bool lowered = false;  // panels: inner and outer bevel lowered
  int tabOrder = 0;
  bool isDefault = false;  // buttons: Enter in the window presses it
  int maxLength = 0;       // spin fields: 0 means no limit
  bool autoSize = false;   // labels: the width and height follow the text, from the same corner
  bool checked = false;
  bool enabled = true;
  bool visible = true;
  // What a screen reader calls the control; empty: its text.
  std::string accessibleName;
  AccessibleRole accessibleRole = AccessibleRole::Standard;
  AccessibleValue accessibleValue;  // spin fields
};

class ControlListener {
 public:
  virtual ~ControlListener() = default;
  // A button pressed, a check box clicked.
  virtual void nativeClick() {}
  // A label's pointer events as they come: presses, releases and moves over it, and every event
  // while it holds the capture, wherever the pointer is. The toolkit decides what they mean.
  virtual void nativePointer(const PointerEvent&) {}
  // A character about to be typed; false refuses it (the peer drops it).
  virtual bool nativeCharTyped(char32_t) { return true; }
  virtual void nativeKeyDown(Key) {}
  // The text after the user changed it.
  virtual void nativeTextEdited(const std::string&) {}
  // Text about to be pasted where `kept` characters of the field's text stay (a selection goes);
  // the answer is what the peer inserts.
  virtual std::string nativePaste(const std::string& pasted, int /*kept*/) { return pasted; }
  virtual void nativeFocusLost(const FocusLoss&) {}
  // A spin field's arrow button: step +1 (up) or -1 (down), pressed or released.
  virtual void nativeSpinButton(int /*step*/, bool /*pressed*/) {}
  // Assistive technology asked for the control's action (a link's jump).
  virtual void nativeAccessibleAction() {}
};

class ControlPeer {
 public:
  virtual ~ControlPeer() = default;
  virtual void setText(const std::string& text) = 0;
  virtual void setChecked(bool checked) = 0;
  virtual void setEnabled(bool enabled) = 0;
  virtual void setVisible(bool visible) = 0;
  virtual void setFontColor(Color color) = 0;
  // A spin field's number or bounds changed.
  virtual void setAccessibleValue(const AccessibleValue& value) = 0;
  // Gives the control the keyboard focus; its window must be shown for it to keep it.
  virtual void setFocus() = 0;
  // While captured, every pointer event goes to this control, wherever the pointer is.
  virtual void setPointerCapture(bool captured) = 0;
  virtual NativeHandle handle() const = 0;
};

struct FormSpec {
  std::string name;
  std::string caption;
  Point position;
  int clientWidth = 0;
  int clientHeight = 0;
  Font font;
  Image icon;  // 32 x 32
};

class FormListener {
 public:
  virtual ~FormListener() = default;
  virtual void nativeCloseRequested() = 0;
  // The session is ending; the answer says whether it may.
  virtual bool nativeQueryEndSession() = 0;
  virtual void nativeMoved(Point topLeft) = 0;
  // The tray icon's callback message, with the mouse message it carries (tray.h names them).
  virtual void nativeTrayCallback(std::uint32_t mouseMessage) = 0;
  // The notification area was created anew; icons must be added again.
  virtual void nativeTrayRecreated() = 0;
  // No notification area holds the icon: none came a while after it was added, or the one that
  // held it went. The window is the only way left to reach the program.
  virtual void nativeTrayMissing() {}
  // A notification area docked the icon after a report that none held it.
  virtual void nativeTrayDocked() {}
  // Alt and a key, with the focus anywhere in the window; true when the form took it (otherwise
  // the menu bar gets its turn).
  virtual bool nativeAltKey(char32_t /*key*/) { return false; }
  // The window became active and none of its controls has the focus.
  virtual void nativeFocusWanted() {}
  // The window's scale changed (it moved to a screen of another dpi) and it has been laid out
  // again: the sizes the system shows pictures at may differ now (trayIconSize).
  virtual void nativeScaleChanged() {}
};

class FormPeer {
 public:
  virtual ~FormPeer() = default;
  virtual void setCaption(const std::string& caption) = 0;
  virtual void setPosition(Point topLeft) = 0;
  // Showing also brings the window to the front.
  virtual void setVisible(bool visible) = 0;
  // The window's place and size on the screen, the place as setPosition takes it (the frame's
  // corner on Windows, the window's inside its frame on Linux); the size is the window's once it
  // has been shown. Never throws.
  virtual Rect frame() const = 0;
  virtual NativeHandle handle() const = 0;
};

struct MenuItemSpec {
  int id = 0;
  std::string caption;  // "-" is a separator
  bool checked = false;
  bool checkable = false;  // a check item, marked or not: assistive technology says so
  bool enabled = true;
  bool isDefault = false;
  // The item's picture drawn at each side a menu may show it at, or none: each backend shows the
  // one its menu's size asks for.
  std::vector<Image> pictures;
  std::vector<MenuItemSpec> children;
};

class MenuListener {
 public:
  virtual ~MenuListener() = default;
  // Runs after the menu has closed.
  virtual void nativeItemChosen(int id) = 0;
};

class MenuPeer {
 public:
  virtual ~MenuPeer() = default;
  // Shows the item's caption, mark, greying and default state (found by id).
  virtual void updateItem(const MenuItemSpec& item) = 0;
  // Pop-up menus only: opens at a screen point and returns once it has closed.
  virtual void popup(Point screen) = 0;
};

class IconPeer {
 public:
  virtual ~IconPeer() = default;
  virtual NativeHandle handle() const = 0;
};

enum class MessageIcon { Stop, Information };

// The window on top at a screen point.
struct WindowAtPoint {
  enum class Owner { Nobody, Us, OtherApplication };
  Owner owner = Owner::Nobody;
  FormPeer* form = nullptr;  // ours, when the owner is Us
  Point client;              // the point in that form's client area
};

// Colours that the user's system settings choose.
enum class SystemColor {
  InfoBackground,  // the background of tool tips
};

class Windowing {
 public:
  virtual ~Windowing() = default;
  // The create calls throw std::runtime_error with the reason when the system makes no window,
  // menu or icon.
  virtual std::unique_ptr<FormPeer> createForm(const FormSpec& description,
                                               FormListener& listener) = 0;
  // parent is the peer of the panel the control sits on, or null for the form itself.
  virtual std::unique_ptr<ControlPeer> createControl(FormPeer& form, ControlPeer* parent,
                                                     const ControlSpec& description,
                                                     ControlListener& listener) = 0;
  virtual std::unique_ptr<MenuPeer> createMenuBar(FormPeer& form,
                                                  const std::vector<MenuItemSpec>& items,
                                                  MenuListener& listener) = 0;
  virtual std::unique_ptr<MenuPeer> createPopupMenu(const std::vector<MenuItemSpec>& items,
                                                    MenuListener& listener) = 0;
  // An icon holding its picture at each of the sizes given (one or more, each a square of its own
  // side, the first being the one a system that shows a single size takes); where the system
  // draws the icon at another size, it picks among them.
  virtual std::unique_ptr<IconPeer> createIconOfSizes(const std::vector<Image>& sizes) = 0;
  std::unique_ptr<IconPeer> createIcon(const Image& image) { return createIconOfSizes({image}); }

  // The text of the program's taskbar entry.
  virtual void setApplicationTitle(const std::string& title) = 0;
  virtual void setHintHidePause(int milliseconds) = 0;
  // Modal, with an OK button; timers keep firing while it is open.
  virtual void messageBox(const std::string& text, const std::string& caption,
                          MessageIcon icon) = 0;
  // Modal, with the question icon and the buttons Yes and No, No being the default; true only
  // for Yes. Timers keep firing while it is open.
  virtual bool askYesNo(const std::string& question, const std::string& caption) = 0;
  virtual void beep() = 0;
  virtual Point cursorPos() = 0;
  // Which window lies on top at a screen point; never throws. Where the system tells no window's
  // place (Wayland), the answer comes from what the pointer last did over our windows.
  virtual WindowAtPoint windowAt(Point screen) = 0;
  // A point of a form's client area on the screen; never throws.
  virtual Point clientToScreen(FormPeer& form, Point client) = 0;
  // Whether a window of the application is the active one; never throws.
  virtual bool applicationActive() = 0;
  // The colour the system reports for the role now; never throws.
  virtual Color systemColor(SystemColor role) = 0;
  // The work areas of the screens (each screen less the desktop's panels), in the coordinates
  // window places are given in; none where the system places windows itself and tells no places
  // (Wayland). Never throws.
  virtual std::vector<Rect> screenWorkAreas() = 0;
  // The side in pixels of the pictures the notification area shows (16 or more): the small-icon
  // size for the screen of the latest form, or of the desktop before there is one; never throws.
  virtual int trayIconSize() = 0;
  // Whether the notification area picks the size of the pictures it is given among several
  // (hosts that draw the icon at their own panel's size), rather than showing the one of
  // trayIconSize(); never throws.
  virtual bool trayPicksIconSize() = 0;
};

}  // namespace platform
