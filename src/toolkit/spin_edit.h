// A numeric field with arrow buttons. Its text is the truth: the value is read from it on demand
// and the bounds apply only when a value is set or the field is left.
#pragma once

#include <string>

#include "toolkit/control.h"
#include "toolkit/timer.h"

namespace toolkit {

class SpinEdit : public Control {
 public:
  SpinEdit(Form& owner, Control* parent, std::string name);

  // The text as a decimal integer, unclamped; the lower bound when it is not an integer.
  int value() const;
  // Clamps to the bounds when they differ, then writes the decimal text.
  void setValue(int value);
  // The value setValue writes for these bounds.
  static int bounded(int value, int minValue, int maxValue);

  int minValue() const { return minValue_; }
  int maxValue() const { return maxValue_; }
  // Writing a bound re-clamps nothing.
  void setMinValue(int value);
  void setMaxValue(int value);

  const std::string& text() const { return spec_.text; }
  // Runs onChange when the text differs from the current one.
  void setText(const std::string& text);

  int maxLength() const { return spec_.maxLength; }
  void setMaxLength(int length) { spec_.maxLength = length; }

  NotifyEvent onChange;

  // A field is named by its hint, which says what its number is for.
  std::string accessibleName() const override { return hint(); }

  bool nativeCharTyped(char32_t ch) override;
  void nativeKeyDown(platform::Key key) override;
  void nativeTextEdited(const std::string& text) override;
  // A paste is cut to what the maximum length leaves room for.
  std::string nativePaste(const std::string& pasted, int kept) override;
  // Leaving the field for another control writes the clamped value back.
  void nativeFocusLost(const platform::FocusLoss& loss) override;
  void nativeSpinButton(int step, bool pressed) override;

  // Arrow repeat: the first repeat after this long, then one every kRepeatMs.
  static constexpr unsigned kInitialRepeatMs = 400;
  static constexpr unsigned kRepeatMs = 100;

 private:
  // Tells the peer the number and bounds as assistive technology reads them.
  void showAccessibleValue();
  void step(int delta);
  void repeatTick();

  int minValue_ = 0;
  int maxValue_ = 0;
  int heldStep_ = 0;
  Timer repeatTimer_;
};

}  // namespace toolkit
