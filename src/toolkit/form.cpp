// Forms: layout kept before the window exists, the window made on first use, the close rules.
#include "toolkit/form.h"

#include <algorithm>

#include "toolkit/application.h"
#include "toolkit/button.h"
#include "toolkit/control.h"
#include "toolkit/menu.h"
#include "toolkit/screen_place.h"
#include "toolkit/timer.h"

namespace toolkit {

// The application is told while the derived form is still unbuilt, so formConstructed may only
// store the pointer and must not call into the form.
Form::Form(Application& application, std::string name)
    : Component(std::move(name)), application_(application) {
  spec_.name = this->name();
  application_.formConstructed(*this);
}

Form::~Form() {
  application_.formDestroyed(*this);
}

void Form::setCaption(const std::string& caption) {
  spec_.caption = caption;
  if (peer_) peer_->setCaption(caption);
}

void Form::setLeft(int left) {
  // The whole position is sent, so the other coordinate keeps its recorded value.
  spec_.position.x = left;
  if (peer_) peer_->setPosition(spec_.position);
}

void Form::setTop(int top) {
  spec_.position.y = top;
  if (peer_) peer_->setPosition(spec_.position);
}

void Form::setClientSize(int width, int height) {
  spec_.clientWidth = width;
  spec_.clientHeight = height;
}

void Form::show() {
  handle();
  visible_ = true;
  peer_->setVisible(true);
  keepOnScreens();
  Timer::formShown();
}

void Form::keepOnScreens() {
  // Measured once shown: before that the window may not have its size yet.
  const platform::Rect frame = peer_->frame();
  const platform::Point place =
      placeOnScreens({spec_.position.x, spec_.position.y, frame.width, frame.height},
                     application_.platform().windowing().screenWorkAreas());
  if (place == spec_.position) return;
  spec_.position = place;
  peer_->setPosition(place);
}

void Form::hide() {
  visible_ = false;
  if (peer_) peer_->setVisible(false);
}

// With no onClose handler the action stays Hide. None cancels the close, and each other action
// ends the application for the main form or hides any other form. The main form is not hidden
// here: run() destroys it once the loop has ended.
void Form::close() {
  CloseAction action = CloseAction::Hide;
  if (onClose) onClose(*this, action);
  if (action == CloseAction::None) return;
  if (application_.mainForm() == this) {
    application_.terminate();
    return;
  }
  // Forms belong to the application until it ends, so freeing or minimising one hides it.
  hide();
}

// If several buttons are marked as default, the one registered first wins. Visibility and enabling
// are left to the caller.
Button* Form::defaultButton() {
  for (Control* control : controls_) {
    auto* button = dynamic_cast<Button*>(control);
    if (button != nullptr && button->isDefault()) return button;
  }
  return nullptr;
}

std::vector<Control*> Form::tabSequence() const {
  std::vector<Control*> sequence;
  appendTabStops(nullptr, sequence);
  return sequence;
}

// The walk is depth first: the controls on a panel come at the panel's own place among its
// siblings. With a panel of tab order 0 holding A and B, and a button C of tab order 1 beside it,
// the sequence is A, B, C.
void Form::appendTabStops(const Control* parent, std::vector<Control*>& sequence) const {
  std::vector<Control*> children;
  for (Control* control : controls_) {
    if (control->parent() == parent) children.push_back(control);
  }
  // The sort is stable, so controls with equal tab orders keep their order of registration.
  std::stable_sort(children.begin(), children.end(), [](const Control* a, const Control* b) {
    return a->tabOrder() < b->tabOrder();
  });
  for (Control* child : children) {
    if (child->takesFocus()) sequence.push_back(child);
    appendTabStops(child, sequence);
  }
}

void Form::focusNext(Control& from, bool backward) {
  const std::vector<Control*> sequence = tabSequence();
  const auto at = std::find(sequence.begin(), sequence.end(), &from);
  // A control that takes no focus, such as a label, is not in the sequence, and the focus then
  // stays where it is.
  if (at == sequence.end()) return;
  const auto count = static_cast<std::ptrdiff_t>(sequence.size());
  const std::ptrdiff_t start = at - sequence.begin();
  for (std::ptrdiff_t step = 1; step < count; ++step) {
    // Adding count before the second remainder keeps the index from going negative. With three
    // stops, one step back from index 0 gives (-1 % 3 + 3) % 3 = 2. Steps end at count - 1, so the
    // starting control is not tried again and the loop ends even when no other stop is reachable.
    const std::ptrdiff_t index = ((backward ? start - step : start + step) % count + count) % count;
    Control* next = sequence[static_cast<std::size_t>(index)];
    if (next->reachable()) {
      next->setFocus();
      return;
    }
  }
}

Control* Form::controlAt(platform::NativeHandle handle) const {
  // Without this test a null handle would match any peer whose own handle is null.
  if (handle == nullptr) return nullptr;
  for (Control* control : controls_) {
    if (control->peer() != nullptr && control->peer()->handle() == handle) return control;
  }
  return nullptr;
}

bool Form::nativeAltKey(char32_t key) {
  bool taken = false;
  application_.guard([this, key, &taken] {
    // The first one only: its handler may change the controls walked.
    for (Control* control : controls_) {
      // The reachable test has to come first, because pressMnemonic does not merely ask: on a
      // match it already presses the button or flips the box.
      if (control->reachable() && control->pressMnemonic(key)) {
        taken = true;
        return;
      }
    }
  });
  return taken;
}

void Form::nativeFocusWanted() {
  application_.guard([this] {
    // Stops that are disabled or hidden, directly or through a panel, are passed over. If none is
    // left, no control gets the focus.
    for (Control* control : tabSequence()) {
      if (control->reachable()) {
        control->setFocus();
        return;
      }
    }
  });
}

platform::NativeHandle Form::handle() {
  if (!peer_) createWindow();
  return peer_->handle();
}

void Form::createWindow() {
  platform::Windowing& windowing = application_.platform().windowing();
  // Everything set on the form so far reaches the window through spec_. The form's peer must exist
  // before the controls and the menu bar, as their peers are made on it.
  peer_ = windowing.createForm(spec_, *this);
  // Registration order puts every parent before the controls on it.
  for (Control* control : controls_) control->createPeer(windowing, *peer_);
  if (menuBar_ != nullptr) menuBar_->createPeer(windowing, *peer_);
}

void Form::created() {
  if (onCreate) application_.guard([this] { onCreate(*this); });
  creationCompleted_ = true;
}

void Form::nativeCloseRequested() {
  application_.guard([this] { close(); });
}

bool Form::nativeQueryEndSession() {
  // The close rules run as for a user's close, but their outcome is not reported: the answer is
  // true even when onClose chose None.
  application_.guard([this] { close(); });
  return true;
}

void Form::nativeScaleChanged() {
  if (onScaleChanged) application_.guard([this] { onScaleChanged(*this); });
}

void Form::nativeMoved(platform::Point topLeft) {
  // The move has already happened, so it is only recorded. Going through setLeft and setTop would
  // send the position back to the window.
  spec_.position = topLeft;
}

}  // namespace toolkit
