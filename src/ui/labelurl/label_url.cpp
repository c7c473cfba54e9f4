#include "ui/labelurl/label_url.h"

#include <array>
#include <memory>
#include <string_view>

#include "toolkit/application.h"
#include "toolkit/form.h"
#include "toolkit/pointer.h"

namespace {

// What every label of the process shares. HoverTimer lives while labels do, so that it never
// outlives the platform that made its system timer.
struct Shared {
  std::unique_ptr<toolkit::Timer> hoverTimer;
  // The label whose address the timer's handler holds, or null. It must change together with the
  // handler, as the destructor relies on it.
  TLabelURL* bound = nullptr;
  // Shared, so while it is set mouse moves over any label neither recolour it nor rebind the
  // timer.
  bool linkPressed = false;
  int labels = 0;
};

Shared& shared() {
  static Shared state;
  return state;
}

// Indexed by the numeric value of the URL type, so the order must follow that enum. Entries must
// be lower case, because only the link's letters are folded before comparing.
constexpr std::array<std::string_view, 13> kPrefixes{
    "http://", "file://", "ftp://",    "mailto:",        "",       "https://", "gopher://", "news:",
    "newsrc:", "nntp://", "telnet://", "view-source://", "wais://"};

// Letters A to Z only, as the link's own bytes may be of any code page.
bool beginsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

}  // namespace

TLabelURL::TLabelURL(toolkit::Form& owner, toolkit::Control* parent, std::string name)
    : toolkit::Label(owner, parent, std::move(name)) {
  ++shared().labels;
  setTimer(100);
  setColorURL(0x0000FF);
  setColorClick(0x800000);
  setDefautColor(0xFF0000);
  setCursor(platform::Cursor::HandPoint);
  setAccessibleRole(platform::AccessibleRole::Link);
  shared().linkPressed = false;
}

TLabelURL::~TLabelURL() {
  Shared& state = shared();
  // Only the bound label may unhook the timer; another label's destruction must leave it running.
  // Without this the next tick would call into a destroyed object.
  if (state.bound == this) {
    state.hoverTimer->setEnabled(false);
    state.hoverTimer->setOnTimer({});
    state.bound = nullptr;
  }
  if (--state.labels == 0) state.hoverTimer.reset();
}

void TLabelURL::setTimer(std::int32_t milliseconds) {
  // A negative time becomes 0, and an interval of 0 gives no ticks at all. The interval is shared,
  // so the last label to set it decides for all.
  timer_ = milliseconds < 0 ? 0 : milliseconds;
  Shared& state = shared();
  if (!state.hoverTimer) {
    state.hoverTimer = std::make_unique<toolkit::Timer>("HoverTimer");
    // A new Timer starts out enabled; this one waits until a mouse event binds it.
    state.hoverTimer->setEnabled(false);
  }
  state.hoverTimer->setInterval(static_cast<unsigned>(timer_));
}

void TLabelURL::setColorURL(platform::Color color) {
  colorURL_ = color;
}

void TLabelURL::setColorClick(platform::Color color) {
  colorClick_ = color;
}

void TLabelURL::setDefautColor(platform::Color color) {
  if (color == defautColor_) return;
  defautColor_ = color;
  setFontColor(color);
}

void TLabelURL::ShowColorURL() {
  if (owner().application().platform().windowing().applicationActive()) setFontColor(colorURL_);
}

void TLabelURL::ShowColorClick() {
  if (owner().application().platform().windowing().applicationActive()) setFontColor(colorClick_);
}

// Unlike the two above, this does not ask whether the application is active, so a highlighted
// label can still revert after the user switches away.
void TLabelURL::ShowDefautColor() {
  setFontColor(defautColor_);
}

void TLabelURL::HoverTimerTick(toolkit::Component&) {
  if (owner().application().pointer().controlUnderPointer() != this) ShowDefautColor();
  // With no form visible no control is under the pointer, so every later tick would only write
  // again the colour this one has written: the timer wakes nothing until a form is shown.
  shared().hoverTimer->restUntilAFormIsShown();
}

int TLabelURL::ShowCommandValue(TShowCommand command) {
  constexpr std::array<int, 12> kShowValues{10, 0, 3, 6, 9, 5, 3, 2, 7, 8, 4, 1};
  const auto index = static_cast<std::size_t>(command);
  // A value outside the table gives 10, the same as index 0.
  return index < kShowValues.size() ? kShowValues[index] : 10;
}

std::optional<std::string> TLabelURL::target() const {
  const auto index = static_cast<std::size_t>(urlType_);
  // A type outside the table yields no target, and a click then opens nothing.
  if (index >= kPrefixes.size()) return std::nullopt;
  const std::string_view prefix = kPrefixes[index];
  // For the prefix "mailto:", "MAILTO:x" is kept as written while "x" becomes "mailto:x".
  if (prefix.empty() || beginsWithIgnoringCase(url_, prefix)) return url_;
  return std::string(prefix) + url_;
}

bool TLabelURL::LinkPressed() {
  return shared().linkPressed;
}

toolkit::Timer* TLabelURL::HoverTimer() {
  return shared().hoverTimer.get();
}

// The point is relative to the label. It fails when the pointer lookup finds another control
// there.
bool TLabelURL::underPointWhileActive(platform::Point at) {
  toolkit::Application& application = owner().application();
  return application.pointer().controlAt(clientToScreen(at)) == this &&
         application.platform().windowing().applicationActive();
}

void TLabelURL::restartHoverTimer() {
  toolkit::Timer& timer = *shared().hoverTimer;
  // Enabling an already enabled timer does nothing, so it is turned off first; the handler is then
  // swapped while it is stopped. Each call begins a full interval: at 100 ms, moves arriving every
  // 50 ms keep putting the tick off.
  if (timer.enabled()) timer.setEnabled(false);
  timer.setOnTimer([this](toolkit::Component& sender) { HoverTimerTick(sender); });
  // Set before the start, which can throw, so that the destructor still finds the handler to
  // remove.
  shared().bound = this;
  timer.setEnabled(true);
}

void TLabelURL::mouseEntered() {
  toolkit::Label::mouseEntered();
  ShowColorURL();
}

void TLabelURL::mouseLeft() {
  toolkit::Label::mouseLeft();
  ShowDefautColor();
}

void TLabelURL::mouseMoved(platform::Point at) {
  toolkit::Label::mouseMoved(at);
  if (shared().linkPressed) return;
  if (!underPointWhileActive(at)) return;
  restartHoverTimer();
  ShowColorURL();
}

void TLabelURL::mousePressed(platform::MouseButton button, platform::Point at) {
  // Other buttons and a disabled label stop here, before the base class sees the event. A left
  // press that fails the test below still reaches it.
  if (button != platform::MouseButton::Left || !enabled()) return;
  if (underPointWhileActive(at)) {
    restartHoverTimer();
    ShowColorClick();
    shared().linkPressed = true;
  }
  toolkit::Label::mousePressed(button, at);
}

void TLabelURL::mouseReleased(platform::MouseButton button, platform::Point at) {
  if (button != platform::MouseButton::Left || !enabled()) return;
  if (underPointWhileActive(at)) {
    restartHoverTimer();
    shared().linkPressed = false;
    // The default colour returns although the pointer is still on the label; the next move, no
    // longer held back by the flag, shows the hover colour again.
    ShowDefautColor();
  }
  toolkit::Label::mouseReleased(button, at);
}

void TLabelURL::clicked() {
  toolkit::Label::clicked();
  const std::optional<std::string> link = target();
  if (!link) return;
  toolkit::Application& application = owner().application();
  try {
    application.platform().shell().openLink(*link, ShowCommandValue(showCommand_));
  } catch (const std::exception&) {
    // The shell's failure to open a link is not reported; nothing changes.
  }
}
