// A check box: setting the state from code runs onClick when, and only when, the state changes.
#pragma once

#include "toolkit/control.h"

namespace toolkit {

class CheckBox : public CaptionedControl {
 public:
  CheckBox(Form& owner, Control* parent, std::string name);

  bool checked() const { return spec_.checked; }
  // Errors of the handler reach the caller.
  void setChecked(bool checked);

  NotifyEvent onClick;

  // Alt and its marked letter give it the focus, then flip the state.
  bool pressMnemonic(char32_t key) override;

  // A click by the user flips the state.
  void nativeClick() override;
};

}  // namespace toolkit
