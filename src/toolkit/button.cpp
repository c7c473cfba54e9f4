// Push buttons.
#include "toolkit/button.h"

#include "toolkit/application.h"
#include "toolkit/form.h"

namespace toolkit {

Button::Button(Form& owner, Control* parent, std::string name)
    : CaptionedControl(owner, parent, platform::ControlKind::Button, std::move(name)) {}

void Button::click() {
  if (enabled() && onClick) onClick(*this);
}

void Button::nativeClick() {
  owner().application().guard([this] { click(); });
}

void Button::nativeKeyDown(platform::Key key) {
  if (key == platform::Key::Enter) nativeClick();
}

}  // namespace toolkit
