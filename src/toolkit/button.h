// A push button.
#pragma once

#include "toolkit/control.h"

namespace toolkit {

class Button : public Control {
 public:
  Button(Form& owner, Control* parent, std::string name);

  const std::string& caption() const { return spec_.text; }
  void setCaption(const std::string& caption) { setShownText(caption); }

  // The default button is pressed by Enter anywhere in its window.
  bool isDefault() const { return spec_.isDefault; }
  void setDefault(bool isDefault) { spec_.isDefault = isDefault; }

  // Presses the button: runs onClick when enabled. Errors reach the caller.
  void click();

  NotifyEvent onClick;

  void nativeClick() override;
  // Enter on a button with the focus presses that button, as a dialog does; elsewhere in the
  // window it presses the default one.
  void nativeKeyDown(platform::Key key) override;
};

}  // namespace toolkit
