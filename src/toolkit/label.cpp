// Labels: a control with a caption and no behaviour of its own.
#include "toolkit/label.h"

namespace toolkit {

Label::Label(Form& owner, Control* parent, std::string name)
    : CaptionedControl(owner, parent, platform::ControlKind::Label, std::move(name)) {
  spec_.autoSize = true;
}

}  // namespace toolkit
