// Panels: a background colour and bevels for the controls on them.
#include "toolkit/panel.h"

namespace toolkit {

Panel::Panel(Form& owner, Control* parent, std::string name)
    : Control(owner, parent, platform::ControlKind::Panel, std::move(name)) {}

void Panel::setColor(platform::Color color) {
  spec_.hasBackground = true;
  spec_.background = color;
}

}  // namespace toolkit
