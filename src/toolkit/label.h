// A static text.
#pragma once

#include "toolkit/control.h"

namespace toolkit {

// Sizes itself to its caption unless told to keep its stored size.
class Label : public CaptionedControl {
 public:
  Label(Form& owner, Control* parent, std::string name);

  bool autoSize() const { return spec_.autoSize; }
  void setAutoSize(bool autoSize) { spec_.autoSize = autoSize; }
};

}  // namespace toolkit
