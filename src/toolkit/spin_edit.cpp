// Spin fields: the text is the truth; the value is read from it and the bounds apply on writes.
#include "toolkit/spin_edit.h"

#include <climits>
#include <cstdint>

#include "platform/platform.h"
#include "platform/utf8.h"
#include "toolkit/application.h"
#include "toolkit/form.h"

namespace toolkit {

namespace {

// The text as a decimal integer of 32 bits: optional sign, at least one digit, blanks around.
bool parseInteger(const std::string& text, int& result) {
  // Only spaces are trimmed; a tab makes the text unreadable. The result is left untouched
  // whenever false is returned.
  std::size_t at = text.find_first_not_of(' ');
  const std::size_t end = text.find_last_not_of(' ');
  if (at == std::string::npos) return false;
  bool negative = false;
  // The sign is compared and stepped over in one expression. A lone sign leaves no digit and is
  // refused by the next test.
  if (text[at] == '+' || text[at] == '-') negative = text[at++] == '-';
  if (at > end) return false;
  std::int64_t magnitude = 0;
  for (; at <= end; ++at) {
    const char c = text[at];
    if (c < '0' || c > '9') return false;
    magnitude = magnitude * 10 + (c - '0');
    // Checked after each digit, so even a very long text cannot overflow the 64-bit sum. The extra
    // 1 lets 2147483648 through for the sake of -2147483648; the test after the loop refuses it
    // without a minus.
    if (magnitude > std::int64_t{INT_MAX} + 1) return false;
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (value > INT_MAX) return false;
  result = static_cast<int>(value);
  return true;
}

}  // namespace

SpinEdit::SpinEdit(Form& owner, Control* parent, std::string name)
    : Control(owner, parent, platform::ControlKind::SpinEdit, std::move(name)),
      repeatTimer_(this->name() + ".repeat") {
  // The timer stays off until a spin button is pressed.
  repeatTimer_.setEnabled(false);
  repeatTimer_.setOnTimer([this](Component&) { repeatTick(); });
}

// Text that is empty or no integer, such as 12a, reads as the lower bound.
int SpinEdit::value() const {
  int result = 0;
  return parseInteger(spec_.text, result) ? result : minValue_;
}

void SpinEdit::setMinValue(int value) {
  minValue_ = value;
  showAccessibleValue();
}

void SpinEdit::setMaxValue(int value) {
  maxValue_ = value;
  showAccessibleValue();
}

void SpinEdit::showAccessibleValue() {
  const platform::AccessibleValue shown{value(), minValue_, maxValue_};
  if (shown == spec_.accessibleValue) return;
  spec_.accessibleValue = shown;
  if (peer() != nullptr) peer()->setAccessibleValue(shown);
}

int SpinEdit::bounded(int value, int minValue, int maxValue) {
  if (minValue == maxValue) return value;
  if (value < minValue) return minValue;
  if (value > maxValue) return maxValue;
  return value;
}

void SpinEdit::setValue(int value) {
  setText(std::to_string(bounded(value, minValue_, maxValue_)));
}

void SpinEdit::setText(const std::string& text) {
  if (text == spec_.text) return;
  setShownText(text);
  showAccessibleValue();
  if (!owner().loading() && onChange) onChange(*this);
}

bool SpinEdit::nativeCharTyped(char32_t ch) {
  bool accepted = false;
  owner().application().guard([this, ch, &accepted] {
    platform::Platform& machine = owner().application().platform();
    // Going through unsigned char keeps a separator above 0x7F from turning into a huge value
    // where char is signed.
    const char32_t decimal = static_cast<unsigned char>(machine.system().decimalSeparator());
    // Characters are judged singly, not the text they form, so 1-2 can be typed and then reads as
    // the lower bound. Control characters such as backspace pass, but carriage return and line
    // feed do not.
    accepted = ch == U'+' || ch == U'-' || (ch >= U'0' && ch <= U'9') || ch == decimal ||
               (ch < 0x20 && ch != U'\r' && ch != U'\n');
    if (!accepted) machine.windowing().beep();
  });
  return accepted;
}

void SpinEdit::nativeKeyDown(platform::Key key) {
  switch (key) {
    case platform::Key::Up:
      owner().application().guard([this] { step(1); });
      break;
    case platform::Key::Down:
      owner().application().guard([this] { step(-1); });
      break;
    case platform::Key::Enter:
    case platform::Key::Tab:
    case platform::Key::BackTab:
      Control::nativeKeyDown(key);
      break;
  }
}

void SpinEdit::nativeTextEdited(const std::string& text) {
  owner().application().guard([this, &text] {
    // The peer already shows the typed text; writing it back would move the caret.
    if (text == spec_.text) return;
    spec_.text = text;
    showAccessibleValue();
    if (!owner().loading() && onChange) onChange(*this);
  });
}

std::string SpinEdit::nativePaste(const std::string& pasted, int kept) {
  std::string inserted;
  owner().application().guard([&] {
    if (spec_.maxLength <= 0) {
      inserted = pasted;
      return;
    }
    int room = spec_.maxLength - kept;
    // Whole characters: a UTF-8 sequence's continuation bytes go with its lead.
    std::size_t end = 0;
    while (end < pasted.size()) {
      if (!platform::isUtf8Continuation(static_cast<unsigned char>(pasted[end])) && room-- <= 0)
        break;
      ++end;
    }
    inserted = pasted.substr(0, end);
  });
  return inserted;
}

void SpinEdit::nativeFocusLost(const platform::FocusLoss& loss) {
  owner().application().guard([this, &loss] {
    if (!leftFor(loss)) return;
    const int current = value();
    // Text that cannot be read gives the lower bound, which is within range, so it stays as typed;
    // only a readable number outside the bounds is rewritten.
    if (minValue_ != maxValue_ && (current < minValue_ || current > maxValue_)) setValue(current);
  });
}

void SpinEdit::nativeSpinButton(int delta, bool pressed) {
  Application& application = owner().application();
  if (!pressed) {
    // Cleared before the timer is stopped, so a tick that still arrives finds no step to make and
    // ends the repeat itself.
    heldStep_ = 0;
    application.guard([this] { repeatTimer_.setEnabled(false); });
    return;
  }
  heldStep_ = delta < 0 ? -1 : 1;
  application.guard([this] {
    // The timer is set up anew for each press, because an earlier hold may have left the shorter
    // interval. It is running before the first step, so an error from onChange in that step does
    // not prevent the repeat.
    repeatTimer_.setEnabled(false);
    repeatTimer_.setInterval(kInitialRepeatMs);
    repeatTimer_.setEnabled(true);
    step(heldStep_);
  });
}

void SpinEdit::step(int delta) {
  // The sum is made in 64 bits, so a step beyond the int range is dropped instead of overflowing.
  // At an upper bound of 10, stepping up is clamped back to 10; the text is then unchanged and
  // onChange does not run.
  const std::int64_t next = std::int64_t{value()} + delta;
  if (next < INT_MIN || next > INT_MAX) return;
  setValue(static_cast<int>(next));
}

void SpinEdit::repeatTick() {
  if (heldStep_ == 0) {
    repeatTimer_.setEnabled(false);
    return;
  }
  // The first tick ends the initial delay; later ones set the same interval again.
  repeatTimer_.setInterval(kRepeatMs);
  step(heldStep_);
}

}  // namespace toolkit
