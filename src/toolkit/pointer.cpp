/*
 * Finds the control under a screen point and, from the event loop's idle handler, tells controls
 * when the pointer comes or goes. The windowing layer names the form under the point, and the
 * search then descends through that form's controls by parent and bounds. The last control entered
 * and the capturing one are held as plain pointers without ownership, so a control must be passed
 * to forget() before it is destroyed. A capture narrows what idle() reports but does not alter
 * what controlAt() finds.
 */
#include "toolkit/pointer.h"

#include "toolkit/application.h"
#include "toolkit/control.h"
#include "toolkit/form.h"

namespace toolkit {

namespace {

bool contains(const Control& control, platform::Point client) {
  const platform::Point origin = control.clientOrigin();
  const platform::Rect box = control.bounds();
  // The right and bottom edges are outside: an origin of 10 and a width of 20 cover 10 to 29, so
  // adjoining controls never both claim a point.
  return client.x >= origin.x && client.y >= origin.y && client.x < origin.x + box.width &&
         client.y < origin.y + box.height;
}

// The last one made is drawn on top of its siblings.
Control* topmostChildAt(Form& form, Control* container, platform::Point client, bool windowed) {
  Control* found = nullptr;
  // The loop runs to the end instead of stopping at a match, because a later control covers an
  // earlier one.
  for (Control* control : form.controls()) {
    if (control->parent() != container || control->windowed() != windowed) continue;
    if (control->visible() && contains(*control, client)) found = control;
  }
  return found;
}

}  // namespace

PointerTracker::PointerTracker(Application& application) : application_(application) {
  application_.platform().loop().setIdleHandler([this] { idle(); });
}

// The handler holds this object's address, so the loop must drop it before the object is gone.
PointerTracker::~PointerTracker() {
  application_.platform().loop().setIdleHandler({});
}

Control* PointerTracker::controlAt(platform::Point screen) {
  const platform::WindowAtPoint window = application_.platform().windowing().windowAt(screen);
  if (window.owner != platform::WindowAtPoint::Owner::Us) return nullptr;
  Form* form = application_.formOf(window.form);
  if (form == nullptr) return nullptr;
  // Null stands for the form itself. Each pass goes one parent deeper, until no visible windowed
  // child contains the point.
  Control* container = nullptr;
  while (Control* inner = topmostChildAt(*form, container, window.client, true)) container = inner;
  Control* label = topmostChildAt(*form, container, window.client, false);
  return label != nullptr ? label : container;
}

Control* PointerTracker::controlUnderPointer() {
  if (!application_.anyFormVisible()) return nullptr;
  return controlAt(application_.platform().windowing().cursorPos());
}

void PointerTracker::capture(Control& control) {
  if (captured_ == &control) return;
  // The former holder's native capture is given up before the new one is taken.
  if (captured_ != nullptr && captured_->peer() != nullptr) {
    captured_->peer()->setPointerCapture(false);
  }
  captured_ = &control;
  if (control.peer() != nullptr) control.peer()->setPointerCapture(true);
}

void PointerTracker::releaseCapture(Control& control) {
  if (captured_ != &control) return;
  captured_ = nullptr;
  if (control.peer() != nullptr) control.peer()->setPointerCapture(false);
}

void PointerTracker::idle() {
  Control* under = controlUnderPointer();
  // During a capture all other controls count as no control. The holder thus still gets leave when
  // the pointer moves off it and enter when it returns.
  if (captured_ != nullptr && under != captured_) under = nullptr;
  if (under == under_) return;
  Control* left = under_;
  // Stored before the handlers run, so an idle() nested inside one compares with the new control
  // and does not send the same pair again.
  under_ = under;
  application_.guard([left, under] {
    if (left != nullptr) left->mouseLeft();
    if (under != nullptr) under->mouseEntered();
  });
}

void PointerTracker::forget(Control& control) {
  if (under_ == &control) under_ = nullptr;
  if (captured_ == &control) captured_ = nullptr;
}

}  // namespace toolkit
