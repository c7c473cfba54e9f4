// A static text.
#pragma once

#include "toolkit/control.h"

namespace toolkit {

class Label : public CaptionedControl {
 public:
  Label(Form& owner, Control* parent, std::string name);
};

}  // namespace toolkit
