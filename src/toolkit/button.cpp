// Push buttons.
#include "toolkit/button.h"

#include "toolkit/application.h"
#include "toolkit/form.h"
#include "toolkit/mnemonic.h"

namespace toolkit {

Button::Button(Form& owner, Control* parent, std::string name)
    : CaptionedControl(owner, parent, platform::ControlKind::Button, std::move(name)) {}

// The enabled test sits here so that a mouse click, Enter, the marked letter and a call from code
// all obey it.
void Button::click() {
  if (enabled() && onClick) onClick(*this);
}

// A matching letter answers true even when the button's handler fails, because guard keeps the
// error inside.
bool Button::pressMnemonic(char32_t key) {
  if (captionMnemonic(caption()) != foldKey(key)) return false;
  owner().application().guard([this] { click(); });
  return true;
}

void Button::nativeClick() {
  owner().application().guard([this] { click(); });
}

void Button::nativeKeyDown(platform::Key key) {
  if (key == platform::Key::Enter) {
    // The base handling is left out on purpose: it would press the default button as well.
    nativeClick();
  } else {
    CaptionedControl::nativeKeyDown(key);
  }
}

}  // namespace toolkit
