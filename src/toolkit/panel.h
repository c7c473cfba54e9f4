// A bevelled area that other controls sit on.
#pragma once

#include "toolkit/control.h"

namespace toolkit {

class Panel : public Control {
 public:
  Panel(Form& owner, Control* parent, std::string name);

  void setLowered(bool lowered) { spec_.lowered = lowered; }
  void setColor(platform::Color color);
};

}  // namespace toolkit
