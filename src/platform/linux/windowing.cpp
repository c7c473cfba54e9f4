// The windowing factory: forms, controls, menus, icons, message boxes, the beep and the cursor.
#include "platform/linux/windowing.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/linux/appearance.h"
#include "platform/linux/controls.h"
#include "platform/linux/form.h"
#include "platform/linux/icon.h"
#include "platform/linux/menu.h"
#include "platform/linux/message_box.h"
#include "platform/linux/spin_edit.h"

namespace linuxqt {

// The factory keeps plain pointers only: the caller owns the peer, and the entry in forms_ stays
// until forgetForm is called with the same handle. The listener must outlive that entry too, since
// the lookups below hand it out.
std::unique_ptr<platform::FormPeer> LinuxWindowing::createForm(
    const platform::FormSpec& description, platform::FormListener& listener) {
  auto peer = std::make_unique<LinuxFormPeer>(*this, description, listener);
  // setApplicationTitle reaches only the forms already listed, so a form made after it picks the
  // title up here. While no title is set, the window keeps its own icon text.
  if (!applicationTitle_.empty()) {
    peer->window()->setWindowIconText(toQString(applicationTitle_));
  }
  // Appending keeps forms_ in creation order, which mainFormListener relies on.
  forms_.push_back({peer->handle(), {&listener, peer->window(), peer.get()}});
  return peer;
}

std::unique_ptr<platform::ControlPeer> LinuxWindowing::createControl(
    platform::FormPeer& form, platform::ControlPeer* parent,
    const platform::ControlSpec& description, platform::ControlListener& listener) {
  // The cast is unchecked, here and for the parent below: both peers must come from this factory.
  FormWindow* window = static_cast<LinuxFormPeer&>(form).window();
  QWidget* host = nullptr;
  // A null parent puts the control straight on the form's client area.
  if (parent != nullptr) {
    host = static_cast<WidgetPeer*>(parent)->widget();
  } else {
    if (window != nullptr) host = window->clientArea();
  }
  // The form's window is required even when the parent control still has its widget.
  if (host == nullptr || window == nullptr)
    throw std::logic_error("linux windowing: the control's parent is gone");
  std::unique_ptr<WidgetPeer> peer;
  switch (description.kind) {
    case platform::ControlKind::Panel:
      peer = makePanel(host, description, hintHidePause_);
      break;
    case platform::ControlKind::Label:
      peer = makeLabel(host, description, listener, hintHidePause_);
      break;
    case platform::ControlKind::Button:
      peer = makeButton(host, description, listener, hintHidePause_);
      break;
    case platform::ControlKind::CheckBox:
      peer = makeCheckBox(host, description, listener, hintHidePause_);
      break;
    case platform::ControlKind::SpinEdit:
      peer = makeSpinEdit(host, description, listener, hintHidePause_);
      break;
  }
  // A kind that no case handles leaves the peer null and ends here, before anything is registered.
  if (!peer) throw std::logic_error("linux windowing: unknown control kind");
  // The control was made with the current pause. It is remembered so that a later setHintHidePause
  // can reach it; one without a tool tip at this point is not tracked.
  if (!peer->widget()->toolTip().isEmpty()) hinted_.push_back(peer->widget());
  return peer;
}

std::unique_ptr<platform::MenuPeer> LinuxWindowing::createMenuBar(
    platform::FormPeer& form, const std::vector<platform::MenuItemSpec>& items,
    platform::MenuListener& listener) {
  FormWindow* window = static_cast<LinuxFormPeer&>(form).window();
  if (window == nullptr) throw std::logic_error("linux windowing: the menu bar's form is gone");
  return makeMenuBar(*window, items, listener);
}

std::unique_ptr<platform::MenuPeer> LinuxWindowing::createPopupMenu(
    const std::vector<platform::MenuItemSpec>& items, platform::MenuListener& listener) {
  return makePopupMenu(items, listener);
}

std::unique_ptr<platform::IconPeer> LinuxWindowing::createIconOfSizes(
    const std::vector<platform::Image>& sizes) {
  auto icon = std::make_unique<LinuxIcon>(*this, sizes);
  icons_[icon->handle()] = icon.get();
  return icon;
}

void LinuxWindowing::setApplicationTitle(const std::string& title) {
  // The text a task bar shows for a window is its icon name.
  applicationTitle_ = title;
  for (auto& [handle, entry] : forms_) {
    if (entry.window) entry.window->setWindowIconText(toQString(title));
  }
}

void LinuxWindowing::setHintHidePause(int milliseconds) {
  hintHidePause_ = milliseconds;
  // Widgets that Qt has destroyed read as null here. They must go first, because the loop below
  // uses each pointer without a test.
  std::erase_if(hinted_, [](const QPointer<QWidget>& widget) { return widget.isNull(); });
  for (auto& widget : hinted_) widget->setToolTipDuration(milliseconds);
}

void LinuxWindowing::messageBox(const std::string& text, const std::string& caption,
                                platform::MessageIcon icon) {
  showMessageBox(text, caption, icon);
}

bool LinuxWindowing::askYesNo(const std::string& question, const std::string& caption) {
  // The qualifier is needed: a bare askYesNo would find this method itself and recurse without
  // end.
  return linuxqt::askYesNo(question, caption);
}

void LinuxWindowing::beep() {
  QApplication::beep();
}

platform::Point LinuxWindowing::cursorPos() {
  const QPoint at = QCursor::pos();
  return {at.x(), at.y()};
}

int LinuxWindowing::trayIconSize() {
  const int pixels = static_cast<int>(std::lround(16 * qApp->devicePixelRatio()));
  return std::max(16, pixels);
}

platform::Color LinuxWindowing::systemColor(platform::SystemColor) {
  // The tool tips' background is the one role.
  return fromQColor(QApplication::palette().color(QPalette::Active, QPalette::ToolTipBase));
}

std::vector<platform::Rect> LinuxWindowing::screenWorkAreas() {
  // Wayland tells a client neither the screens' places nor its own.
  if (QGuiApplication::platformName().startsWith(QStringLiteral("wayland"))) return {};
  std::vector<platform::Rect> areas;
  for (const QScreen* screen : QGuiApplication::screens()) {
    const QRect area = screen->availableGeometry();
    areas.push_back({area.x(), area.y(), area.width(), area.height()});
  }
  return areas;
}

// An entry whose window is gone is passed over and the search goes on, so a handle value used
// again still finds the later, live form.
platform::FormListener* LinuxWindowing::formListener(platform::NativeHandle handle) const {
  for (const auto& [known, entry] : forms_) {
    if (known == handle && entry.window) return entry.listener;
  }
  return nullptr;
}

// With forms A, B and C made in that order and A's window destroyed, the answer is B's listener,
// even while A's entry is still listed.
platform::FormListener* LinuxWindowing::mainFormListener() const {
  for (const auto& [known, entry] : forms_) {
    if (entry.window) return entry.listener;
  }
  return nullptr;
}

// The result points at the picture the icon peer gives out, so use it at once and do not keep it
// beyond the peer's life.
const QIcon* LinuxWindowing::icon(platform::NativeHandle handle) const {
  auto it = icons_.find(handle);
  return it == icons_.end() ? nullptr : &it->second->icon();
}

// The other entries keep their order, and an unknown handle changes nothing.
void LinuxWindowing::forgetForm(platform::NativeHandle handle) {
  std::erase_if(forms_, [handle](const auto& entry) { return entry.first == handle; });
}

void LinuxWindowing::forgetIcon(platform::NativeHandle handle) {
  icons_.erase(handle);
}

}  // namespace linuxqt
