// Fake windowing: records every peer's state; tests act as the user through the peers.
#include "platform/fake/windowing.h"

#include <stdexcept>

#include "platform/utf8.h"

namespace fake {

// Plays the window system for one form with its controls, menus and icons. The caller owns the
// peers; the windowing keeps bare pointers to them, which their destructors take back. A test acts
// through a control's user methods, most of which first check that it can be reached, then move
// the focus or change its state, and then tell the listener. The focus is shared state: boxes and
// pop-up menus take it away for their duration, and hiding the form sets it aside until the form
// is shown again.
FakeControl::~FakeControl() {
  if (owner == nullptr) return;
  owner->controls_.erase(state.name);
  if (owner->focus_ == this) owner->focus_ = nullptr;
  if (owner->lastFocus_ == this) owner->lastFocus_ = nullptr;
}

// The focus is already changed when the old control hears of it, so a listener that asks sees the
// new state. Only the loser is told, and moving the focus to the control that has it reports
// nothing.
void FakeWindowing::moveFocus(FakeControl* to, platform::FocusCause cause) {
  FakeControl* from = focus_;
  focus_ = to;
  if (from != nullptr && from != to) {
    from->listener->nativeFocusLost({cause, to != nullptr ? to->handle() : nullptr});
  }
}

// Compares addresses without following the pointer, so it may be asked about a control that has
// been destroyed. Null is never alive.
bool FakeWindowing::alive(const FakeControl* control) const {
  for (const auto& [name, known] : controls_) {
    if (known == control) return control != nullptr;
  }
  return false;
}

void FakeWindowing::withFocusAway(platform::FocusCause cause, const std::function<void()>& action) {
  FakeControl* had = focus_;
  moveFocus(nullptr, cause);
  // A nested box leaves the focus away; the outer one gives it back.
  struct Restore {
    FakeWindowing& windowing;
    FakeControl* had;
    ~Restore() {
      if (windowing.focus_ != nullptr || !windowing.alive(had)) return;
      windowing.focus_ = had;
    }
  } restore{*this, had};
  action();
}

FakeControl& FakeWindowing::control(const std::string& name) {
  auto it = controls_.find(name);
  if (it == controls_.end()) throw std::logic_error("fake windowing: no control " + name);
  return *it->second;
}

FakeForm& FakeWindowing::form() {
  if (form_ == nullptr) throw std::logic_error("fake windowing: no form");
  return *form_;
}

void FakeWindowing::changeScale(int trayPixels) {
  FakeForm& scaled = form();
  trayIconPixels = trayPixels;
  scaled.listener->nativeScaleChanged();
}

FakeMenu& FakeWindowing::menuBar() {
  if (menuBar_ == nullptr) throw std::logic_error("fake windowing: no menu bar");
  return *menuBar_;
}

FakeMenu& FakeWindowing::popupMenu() {
  if (popupMenu_ == nullptr) throw std::logic_error("fake windowing: no pop-up menu");
  return *popupMenu_;
}

void FakeControl::setFocus() {
  // The program asking for this is an error and throws, whereas user actions on an unreachable
  // control are ignored.
  if (!reachable()) throw std::logic_error("fake windowing: focus given to an unreachable control");
  owner->moveFocus(this, platform::FocusCause::Moved);
}

bool FakeControl::hasFocus() const {
  return owner->focus_ == this;
}

void FakeControl::takeFocus() {
  switch (state.kind) {
    case platform::ControlKind::Button:
    case platform::ControlKind::CheckBox:
    case platform::ControlKind::SpinEdit:
      if (!hasFocus()) owner->moveFocus(this, platform::FocusCause::Moved);
      break;
    // Clicking these leaves the focus where it was.
    case platform::ControlKind::Panel:
    case platform::ControlKind::Label:
      break;
  }
}

// One disabled or hidden ancestor is enough to cut a control off. The form's own visibility is not
// looked at.
bool FakeControl::reachable() const {
  for (const FakeControl* c = this; c != nullptr; c = c->parent) {
    if (!c->state.enabled || !c->state.visible) return false;
  }
  return true;
}

void FakeControl::userClick() {
  if (!reachable()) return;
  // The control losing the focus hears of it before the click is reported, so what it does on
  // leaving comes first.
  takeFocus();
  // A native check box shows its new state before it reports the click.
  if (state.kind == platform::ControlKind::CheckBox) state.checked = !state.checked;
  listener->nativeClick();
}

void FakeControl::userType(const std::string& characters) {
  if (!reachable()) return;
  takeFocus();
  for (char ch : characters) {
    // The listener judges each character in turn, and a refused one does not stop those after it.
    // The cast keeps bytes above 127 from turning negative.
    if (!listener->nativeCharTyped(static_cast<unsigned char>(ch))) continue;
    // Zero means no limit. With a limit of 3 and the text "12", typing "345" adds only the "3",
    // though the listener is offered all three.
    if (state.maxLength > 0 && static_cast<int>(state.text.size()) >= state.maxLength) continue;
    state.text += ch;
    listener->nativeTextEdited(state.text);
  }
}

// Replaces the whole text without asking the listener about characters, applying the length limit
// or moving the focus.
void FakeControl::userSetText(const std::string& text) {
  if (!reachable()) return;
  state.text = text;
  listener->nativeTextEdited(state.text);
}

void FakeControl::userPaste(const std::string& clipboard) {
  if (!reachable()) return;
  takeFocus();
  int kept = 0;
  for (unsigned char byte : state.text) kept += platform::isUtf8Continuation(byte) ? 0 : 1;
  const std::string inserted = listener->nativePaste(clipboard, kept);
  if (inserted.empty()) return;
  state.text += inserted;
  listener->nativeTextEdited(state.text);
}

void FakeControl::userKey(platform::Key key) {
  if (!reachable()) return;
  takeFocus();
  listener->nativeKeyDown(key);
}

void FakeControl::userSpin(int step, bool pressed) {
  if (reachable()) listener->nativeSpinButton(step, pressed);
}

void FakeControl::userPointer(platform::PointerAction action, platform::MouseButton button,
                              platform::Point at) {
  // The cursor moves before the listener hears of the action, so a handler that asks for it gets
  // this point. A release leaves it where it was.
  if (action != platform::PointerAction::Release && owner != nullptr)
    owner->cursor = screenPoint(at);
  listener->nativePointer({action, button, at});
}

platform::Point FakeControl::screenPoint(platform::Point at) const {
  platform::Point screen = at;
  // Each parent adds its corner: the point 5,5 in a control at 10,20 on a panel at 100,50 is
  // 115,75 in the form's client area. Without a form that is the result.
  for (const FakeControl* c = this; c != nullptr; c = c->parent) {
    screen.x += c->state.bounds.left;
    screen.y += c->state.bounds.top;
  }
  if (owner == nullptr || owner->form_ == nullptr) return screen;
  return owner->clientToScreen(*owner->form_, screen);
}

FakeForm::~FakeForm() {
  // A newer form may have taken the place already, and must keep it.
  if (owner != nullptr && owner->form_ == this) owner->form_ = nullptr;
}

FakeIcon::~FakeIcon() {
  if (owner != nullptr) owner->icons_.erase(handle());
}

bool FakeWindowing::isWindow(platform::NativeHandle handle) const {
  return form_ != nullptr && form_->handle() == handle;
}

void FakeForm::setVisible(bool shown) {
  const bool was = visible;
  visible = shown;
  if (!shown) {
    if (!was) return;
    owner->lastFocus_ = owner->focus_;
    owner->moveFocus(nullptr, platform::FocusCause::Deactivated);
    return;
  }
  ++showCount;
  if (was) return;
  if (owner->lastFocus_ != nullptr && owner->lastFocus_->reachable()) {
    owner->focus_ = owner->lastFocus_;
  } else {
    listener->nativeFocusWanted();
  }
}

platform::Rect FakeForm::frame() const {
  const platform::Point offset = FakeWindowing::kClientOffset;
  return {position.x, position.y, description.clientWidth + 2 * offset.x,
          description.clientHeight + offset.y + offset.x};
}

namespace {

// The right and bottom edges lie outside: a box at left 10 with width 5 holds 10 to 14.
bool inside(const platform::Rect& box, platform::Point at) {
  return at.x >= box.left && at.y >= box.top && at.x < box.left + box.width &&
         at.y < box.top + box.height;
}

}  // namespace

platform::WindowAtPoint FakeWindowing::windowAt(platform::Point screen) {
  ++windowAtQueries;
  // Asked first, so the other application's window covers the form where they overlap.
  if (inside(otherWindow, screen)) {
    return {platform::WindowAtPoint::Owner::OtherApplication, nullptr, {}};
  }
  if (form_ == nullptr || !form_->visible) return {};
  // Subtracting the client area's origin undoes clientToScreen: with the origin at 104,130, the
  // screen point 110,140 is 6,10 in the client area. Points on the form's frame count as no
  // window.
  const platform::Point origin = clientToScreen(*form_, {0, 0});
  const platform::Point client{screen.x - origin.x, screen.y - origin.y};
  const platform::Rect area{0, 0, form_->description.clientWidth, form_->description.clientHeight};
  if (!inside(area, client)) return {};
  return {platform::WindowAtPoint::Owner::Us, form_, client};
}

platform::Point FakeWindowing::clientToScreen(platform::FormPeer& form, platform::Point client) {
  const platform::Point corner = static_cast<FakeForm&>(form).position;
  return {corner.x + kClientOffset.x + client.x, corner.y + kClientOffset.y + client.y};
}

std::unique_ptr<platform::FormPeer> FakeWindowing::createForm(const platform::FormSpec& description,
                                                              platform::FormListener& listener) {
  auto form = std::make_unique<FakeForm>();
  form->owner = this;
  form->description = description;
  form->caption = description.caption;
  form->position = description.position;
  form->listener = &listener;
  form_ = form.get();
  return form;
}

std::unique_ptr<platform::ControlPeer> FakeWindowing::createControl(
    platform::FormPeer&, platform::ControlPeer* parent, const platform::ControlSpec& description,
    platform::ControlListener& listener) {
  auto control = std::make_unique<FakeControl>();
  control->owner = this;
  control->state = description;
  control->listener = &listener;
  control->parent = static_cast<FakeControl*>(parent);
  // Names must differ among living controls: the map holds one control a name, and control() and
  // alive() know controls only through it.
  controls_[description.name] = control.get();
  return control;
}

std::unique_ptr<platform::MenuPeer> FakeWindowing::createMenuBar(
    platform::FormPeer&, const std::vector<platform::MenuItemSpec>& items,
    platform::MenuListener& listener) {
  auto menu = std::make_unique<FakeMenu>();
  menu->owner = this;
  menu->items = items;
  menu->listener = &listener;
  menuBar_ = menu.get();
  return menu;
}

std::unique_ptr<platform::MenuPeer> FakeWindowing::createPopupMenu(
    const std::vector<platform::MenuItemSpec>& items, platform::MenuListener& listener) {
  auto menu = std::make_unique<FakeMenu>();
  menu->owner = this;
  menu->popupMenu = true;
  menu->items = items;
  menu->listener = &listener;
  popupMenu_ = menu.get();
  return menu;
}

std::unique_ptr<platform::IconPeer> FakeWindowing::createIconOfSizes(
    const std::vector<platform::Image>& sizes) {
  auto icon = std::make_unique<FakeIcon>();
  icon->owner = this;
  icon->image = sizes.at(0);
  icon->sizes = sizes;
  icons_.insert(icon->handle());
  return icon;
}

void FakeWindowing::messageBox(const std::string& text, const std::string& caption,
                               platform::MessageIcon icon) {
  messageBoxes.push_back({text, caption, icon});
  // A copy, because the callback may open another box, and the growing list would then move its
  // records.
  const MessageBoxRecord shown = messageBoxes.back();
  withFocusAway(platform::FocusCause::Deactivated, [&] {
    if (whileMessageBoxOpen) whileMessageBoxOpen(shown);
  });
}

bool FakeWindowing::askYesNo(const std::string& question, const std::string& caption) {
  questions.push_back({question, caption});
  const QuestionRecord asked = questions.back();
  // Modal as the message box is: the form loses the keyboard while the question is open.
  bool yes = false;
  // Without a scripted answer the reply is no.
  withFocusAway(platform::FocusCause::Deactivated,
                [&] { yes = answerQuestion ? answerQuestion(asked) : false; });
  return yes;
}

}  // namespace fake
