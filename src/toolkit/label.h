// A static text.
#pragma once

#include "toolkit/control.h"

namespace toolkit {

class Label : public Control {
 public:
  Label(Form& owner, Control* parent, std::string name);

  const std::string& caption() const { return spec_.text; }
  void setCaption(const std::string& caption) { setShownText(caption); }
};

}  // namespace toolkit
