// A push button.
#pragma once

#include "toolkit/control.h"

namespace toolkit {

class Button : public CaptionedControl {
 public:
  Button(Form& owner, Control* parent, std::string name);

  // The default button is pressed by Enter in its window, unless another button has the focus.
  bool isDefault() const { return spec_.isDefault; }
  void setDefault(bool isDefault) { spec_.isDefault = isDefault; }

  // Presses the button: runs onClick when enabled. Errors reach the caller.
  void click();

  NotifyEvent onClick;

  // Alt and its marked letter press it where the focus is.
  bool pressMnemonic(char32_t key) override;

  void nativeClick() override;
  // Enter on a button with the focus presses that button, as a dialog does; elsewhere in the
  // window it presses the default one.
  void nativeKeyDown(platform::Key key) override;
};

}  // namespace toolkit
