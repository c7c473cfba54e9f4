// Check boxes: the click handler follows changes of the state.
#include "toolkit/check_box.h"

#include "toolkit/application.h"
#include "toolkit/form.h"
#include "toolkit/mnemonic.h"

namespace toolkit {

CheckBox::CheckBox(Form& owner, Control* parent, std::string name)
    : CaptionedControl(owner, parent, platform::ControlKind::CheckBox, std::move(name)) {}

void CheckBox::setChecked(bool checked) {
  // Setting the state it already has ends here, so a handler that sets the same state again does
  // not call itself without end.
  if (checked == spec_.checked) return;
  spec_.checked = checked;
  if (peer() != nullptr) peer()->setChecked(checked);
  // The state and the peer are updated first, so the handler reads the new value from checked().
  // While the form is loading, a change runs no handler.
  if (!owner().loading() && onClick) onClick(*this);
}

bool CheckBox::pressMnemonic(char32_t key) {
  if (captionMnemonic(caption()) != foldKey(key)) return false;
  setFocus();
  owner().application().guard([this] { setChecked(!checked()); });
  return true;
}

void CheckBox::nativeClick() {
  owner().application().guard([this] { setChecked(!checked()); });
}

}  // namespace toolkit
