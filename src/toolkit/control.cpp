// The controls' common state and its mirroring to the native peer.
#include "toolkit/control.h"

#include <algorithm>

#include "toolkit/application.h"
#include "toolkit/button.h"
#include "toolkit/form.h"
#include "toolkit/pointer.h"

namespace toolkit {

// Registering here makes the order of construction the order in which createWindow makes the peers
// and nativeAltKey tries the controls. A parent therefore has to be constructed before the
// controls on it.
Control::Control(Form& owner, Control* parent, platform::ControlKind kind, std::string name)
    : Component(std::move(name)), owner_(owner), parent_(parent) {
  spec_.kind = kind;
  spec_.name = this->name();
  owner_.controls_.push_back(this);
}

Control::~Control() {
  // The pointer tracker is told so that it does not go on referring to a destroyed control. It
  // must still exist at this point, which is why the application destroys its forms before the
  // tracker.
  owner_.application().pointer().forget(*this);
  std::erase(owner_.controls_, this);
}

void Control::setHint(const std::string& hint, bool showHint) {
  spec_.hint = hint;
  spec_.showHint = showHint;
}

void Control::setFontColor(platform::Color color) {
  // The colour it has already: nothing to repaint.
  if (spec_.font.color == color) return;
  spec_.font.color = color;
  // Before the window exists only spec_ changes, and createPeer passes it on later. The other
  // setters that test peer_ work the same way.
  if (peer_) peer_->setFontColor(color);
}

void Control::setEnabled(bool enabled) {
  spec_.enabled = enabled;
  if (peer_) peer_->setEnabled(enabled);
}

void Control::setVisible(bool visible) {
  spec_.visible = visible;
  if (peer_) peer_->setVisible(visible);
}

bool Control::takesFocus() const {
  switch (spec_.kind) {
    case platform::ControlKind::Button:
    case platform::ControlKind::CheckBox:
    case platform::ControlKind::SpinEdit:
      return true;
    case platform::ControlKind::Panel:
    case platform::ControlKind::Label:
      break;
  }
  return false;
}

// The walk goes from the control up through its parents, so one disabled or hidden panel puts
// everything on it out of reach. The form's own visibility is not considered.
bool Control::reachable() const {
  for (const Control* at = this; at != nullptr; at = at->parent_) {
    if (!at->enabled() || !at->visible()) return false;
  }
  return true;
}

void Control::setFocus() {
  if (peer_ && takesFocus() && reachable()) peer_->setFocus();
}

bool Control::leftFor(const platform::FocusLoss& loss) {
  if (loss.cause != platform::FocusCause::Moved) return false;
  // A handle that belongs to no control of this form gives null here, so focus going to another
  // form does not count as leaving.
  const Control* next = owner_.controlAt(loss.to);
  return next != nullptr && next != this;
}

void Control::createPeer(platform::Windowing& windowing, platform::FormPeer& form) {
  if (peer_) return;
  platform::ControlPeer* parentPeer = parent_ != nullptr ? parent_->peer() : nullptr;
  spec_.accessibleName = accessibleName();
  peer_ = windowing.createControl(form, parentPeer, spec_, *this);
}

void Control::nativeKeyDown(platform::Key key) {
  owner_.application().guard([this, key] {
    switch (key) {
      case platform::Key::Enter:
        // A hidden default button is passed over here; a disabled one is refused by click().
        if (Button* button = owner_.defaultButton(); button != nullptr && button->visible()) {
          button->click();
        }
        break;
      case platform::Key::Tab:
      case platform::Key::BackTab:
        owner_.focusNext(*this, key == platform::Key::BackTab);
        break;
      case platform::Key::Up:
      case platform::Key::Down:
        break;
    }
  });
}

// Bounds are relative to the parent, so the offsets add up: a control at (10, 5) on a panel at
// (20, 30) has its origin at (30, 35).
platform::Point Control::clientOrigin() const {
  platform::Point origin{spec_.bounds.left, spec_.bounds.top};
  for (const Control* above = parent_; above != nullptr; above = above->parent_) {
    origin.x += above->spec_.bounds.left;
    origin.y += above->spec_.bounds.top;
  }
  return origin;
}

platform::Point Control::clientToScreen(platform::Point at) {
  const platform::Point origin = clientOrigin();
  platform::FormPeer* form = owner_.peer();
  const platform::Point client{origin.x + at.x, origin.y + at.y};
  // Without a window there is nothing to translate by, so the point is returned in client
  // coordinates.
  if (form == nullptr) return client;
  return owner_.application().platform().windowing().clientToScreen(*form, client);
}

void Control::mousePressed(platform::MouseButton button, platform::Point at) {
  if (onMouseDown) onMouseDown(*this, button, at);
}

void Control::mouseReleased(platform::MouseButton button, platform::Point at) {
  if (onMouseUp) onMouseUp(*this, button, at);
}

void Control::mouseMoved(platform::Point at) {
  if (onMouseMove) onMouseMove(*this, at);
}

void Control::nativeAccessibleAction() {
  owner_.application().guard([this] {
    if (spec_.accessibleRole == platform::AccessibleRole::Link && reachable()) clicked();
  });
}

void Control::clicked() {
  if (onClick) onClick(*this);
}

void Control::doubleClicked() {
  if (onDblClick) onDblClick(*this);
}

// The whole handling runs under guard, so an error from any of the handlers is shown and does not
// escape into the backend. A double press raises the double click first and the mouse-down after
// it.
void Control::nativePointer(const platform::PointerEvent& event) {
  owner_.application().guard([this, &event] {
    if (!enabled()) return;
    const bool left = event.button == platform::MouseButton::Left;
    PointerTracker& pointer = owner_.application().pointer();
    switch (event.action) {
      case platform::PointerAction::Press:
      case platform::PointerAction::DoublePress:
        if (left) {
          pointer.capture(*this);
          // A double press clears the mark, so the release that follows it raises no second click.
          clickMarked_ = event.action == platform::PointerAction::Press;
          if (!clickMarked_) doubleClicked();
        }
        mousePressed(event.button, event.position);
        break;
      case platform::PointerAction::Release: {
        if (left) {
          pointer.releaseCapture(*this);
          const platform::Rect& box = spec_.bounds;
          // Because of the capture the release may lie outside the control, even at negative
          // positions. The right and bottom edges are excluded: with a width of 75, x = 74 is
          // inside and x = 75 is not.
          const bool inside = event.position.x >= 0 && event.position.y >= 0 &&
                              event.position.x < box.width && event.position.y < box.height;
          const bool click = clickMarked_ && inside;
          // The mark is cleared before clicked() runs, so it cannot outlast a handler that throws
          // or that dispatches further events.
          clickMarked_ = false;
          if (click) clicked();
        }
        mouseReleased(event.button, event.position);
        break;
      }
      case platform::PointerAction::Move:
        mouseMoved(event.position);
        break;
    }
  });
}

// The text is kept in spec_ too, so caption() answers correctly with or without a window.
void Control::setShownText(const std::string& text) {
  spec_.text = text;
  if (peer_) peer_->setText(text);
}

}  // namespace toolkit
