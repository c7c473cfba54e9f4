// Windowing: makes the peers and owns what they share (fonts, the application window that shows
// the application title on the taskbar); error boxes are captioned by the toolkit itself.
#include "platform/win32/windowing.h"

#include <commctrl.h>

#include <algorithm>
#include <stdexcept>

#include "platform/win32/button_window.h"
#include "platform/win32/dpi.h"
#include "platform/win32/form.h"
#include "platform/win32/icon.h"
#include "platform/win32/label_window.h"
#include "platform/win32/menu.h"
#include "platform/win32/panel_window.h"
#include "platform/win32/spin_arrows.h"
#include "platform/win32/spin_edit_window.h"
#include "platform/win32/text.h"

namespace win32 {

// The shell broadcasts this message when it builds a new taskbar. Its number is given out by the
// system at run time, the same to every program that registers the same text.
Win32Windowing::Win32Windowing() : taskbarCreated_(RegisterWindowMessageW(L"TaskbarCreated")) {
  INITCOMMONCONTROLSEX controls = {};
  // The system tells the structure's version by its size, so this must be set before the call.
  controls.dwSize = sizeof controls;
  controls.dwICC = ICC_WIN95_CLASSES;
  InitCommonControlsEx(&controls);
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  // A class must be registered before CreateWindowExW can name it, so this happens here, ahead of
  // any form or control.
  ApplicationWindow::registerClass(instance);
  Win32Form::registerClass(instance);
  PanelWindow::registerClass(instance);
  SpinArrows::registerClass(instance);
}

std::unique_ptr<platform::FormPeer> Win32Windowing::createForm(
    const platform::FormSpec& description, platform::FormListener& listener) {
  auto form = std::make_unique<Win32Form>(*this, description, listener);
  // A form made after setHintHidePause was called still gets that pause, because the value is kept
  // here.
  form->setHintHidePause(hintHidePause_);
  // The caller owns the form; these are plain pointers to it, which formDestroyed must clear
  // before they dangle.
  form_ = form.get();
  forms_.push_back(form.get());
  return form;
}

std::unique_ptr<platform::ControlPeer> Win32Windowing::createControl(
    platform::FormPeer& formPeer, platform::ControlPeer* parent,
    const platform::ControlSpec& description, platform::ControlListener& listener) {
  auto& form = static_cast<Win32Form&>(formPeer);
  Container* container = &form;
  if (parent != nullptr) {
    // Only panels hold other controls.
    container = dynamic_cast<PanelWindow*>(parent);
    if (container == nullptr)
      throw std::logic_error("a control sits on a control that is no panel");
  }
  HFONT controlFont = container->fontFor(description.font);
  std::unique_ptr<ControlWindow> control;
  switch (description.kind) {
    case platform::ControlKind::Panel:
      control = std::make_unique<PanelWindow>(description, listener, *container, controlFont);
      break;
    case platform::ControlKind::Label:
      control = std::make_unique<LabelWindow>(description, listener, *container, controlFont);
      break;
    case platform::ControlKind::Button:
    case platform::ControlKind::CheckBox:
      control = std::make_unique<ButtonWindow>(description, listener, *container, controlFont);
      break;
    case platform::ControlKind::SpinEdit:
      control = std::make_unique<SpinEditWindow>(description, listener, *container, controlFont);
      break;
  }
  if (control->window() == nullptr)
    throw std::runtime_error("cannot create control " + description.name);
  if (description.showHint) {
    for (HWND tool : control->hintTools()) form.addHint(tool, description.hint);
  }
  return control;
}

std::unique_ptr<platform::MenuPeer> Win32Windowing::createMenuBar(
    platform::FormPeer& form, const std::vector<platform::MenuItemSpec>& items,
    platform::MenuListener& listener) {
  // The form pointer is what sets a menu bar apart from a pop-up menu, which is built with null in
  // its place.
  return std::make_unique<Win32Menu>(*this, &static_cast<Win32Form&>(form), items, listener);
}

std::unique_ptr<platform::MenuPeer> Win32Windowing::createPopupMenu(
    const std::vector<platform::MenuItemSpec>& items, platform::MenuListener& listener) {
  return std::make_unique<Win32Menu>(*this, nullptr, items, listener);
}

std::unique_ptr<platform::IconPeer> Win32Windowing::createIconOfSizes(
    const std::vector<platform::Image>& sizes) {
  // An icon handle shows one size: the notification area's, the first.
  UniqueIcon icon = makeIcon(sizes.at(0));
  if (!icon) throw std::runtime_error("cannot make an icon");
  return std::make_unique<Win32Icon>(std::move(icon));
}

// Made on first use, with the title known by then; later calls return the same window.
ApplicationWindow& Win32Windowing::applicationWindow() {
  if (!applicationWindow_) applicationWindow_ = std::make_unique<ApplicationWindow>(title_);
  return *applicationWindow_;
}

void Win32Windowing::setApplicationTitle(const std::string& title) {
  // Stored even when there is no application window yet, so a title set before the first form is
  // not lost.
  title_ = title;
  if (applicationWindow_) applicationWindow_->setTitle(title);
}

void Win32Windowing::setHintHidePause(int milliseconds) {
  hintHidePause_ = milliseconds;
  if (form_ != nullptr) form_->setHintHidePause(milliseconds);
}

namespace {

// The owner is the calling thread's active window, which stays disabled while the box is open.
// MessageBoxW runs its own message loop and returns the identifier of the button pressed, or 0
// when it fails.
int modalBox(const std::string& text, const std::string& caption, UINT kind) {
  HWND owner = GetActiveWindow();
  // With no window of ours active, the box still holds every window of the program.
  const UINT modality = owner != nullptr ? MB_APPLMODAL : MB_TASKMODAL;
  return MessageBoxW(owner, toWide(text).c_str(), toWide(caption).c_str(), kind | modality);
}

}  // namespace

void Win32Windowing::messageBox(const std::string& text, const std::string& caption,
                                platform::MessageIcon icon) {
  modalBox(text, caption,
           MB_OK | (icon == platform::MessageIcon::Stop ? MB_ICONSTOP : MB_ICONINFORMATION));
}

bool Win32Windowing::askYesNo(const std::string& question, const std::string& caption) {
  // The second button, No, is the default, so a stray Enter does not agree. A box that fails
  // returns 0, which also counts as No.
  return modalBox(question, caption, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

platform::Point Win32Windowing::cursorPos() {
  // Starts at zero, so a failed query answers 0, 0.
  POINT point = {};
  GetCursorPos(&point);
  return {point.x, point.y};
}

platform::WindowAtPoint Win32Windowing::windowAt(platform::Point screen) {
  HWND found = WindowFromPoint(POINT{screen.x, screen.y});
  if (found == nullptr) return {};
  HWND top = GetAncestor(found, GA_ROOT);
  for (Win32Form* form : forms_) {
    if (form->window() != top) continue;
    POINT client{screen.x, screen.y};
    ScreenToClient(top, &client);
    return {platform::WindowAtPoint::Owner::Us, form, form->scale().toLayout(client)};
  }
  return {platform::WindowAtPoint::Owner::OtherApplication, nullptr, {}};
}

platform::Point Win32Windowing::clientToScreen(platform::FormPeer& form, platform::Point client) {
  auto& shown = static_cast<Win32Form&>(form);
  POINT point = shown.scale().toDevice(client);
  ClientToScreen(shown.window(), &point);
  return {point.x, point.y};
}

bool Win32Windowing::applicationActive() {
  // GetActiveWindow sees only windows of the calling thread, so this must be asked on the thread
  // that made them; it is null while another program is active.
  return GetActiveWindow() != nullptr;
}

platform::Color Win32Windowing::systemColor(platform::SystemColor) {
  // The tool tips' background is the one role; a COLORREF is laid out as our colours are.
  return GetSysColor(COLOR_INFOBK);
}

std::vector<platform::Rect> Win32Windowing::screenWorkAreas() {
  std::vector<platform::Rect> areas;
  EnumDisplayMonitors(
      nullptr, nullptr,
      [](HMONITOR monitor, HDC, LPRECT, LPARAM found) -> BOOL {
        MONITORINFO info = {};
        info.cbSize = sizeof info;
        if (GetMonitorInfoW(monitor, &info)) {
          const RECT& work = info.rcWork;
          reinterpret_cast<std::vector<platform::Rect>*>(found)->push_back(
              {work.left, work.top, work.right - work.left, work.bottom - work.top});
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&areas));
  return areas;
}

int Win32Windowing::trayIconSize() {
  const int dpi = form_ != nullptr ? form_->scale().dpi() : systemDpi();
  return std::max(16, metricForDpi(SM_CXSMICON, dpi));
}

HWND Win32Windowing::menuOwner() const {
  return form_ != nullptr ? form_->window() : nullptr;
}

void Win32Windowing::formDestroyed(Win32Form& form) {
  // No earlier form takes its place: menuOwner answers null until the next createForm.
  if (form_ == &form) form_ = nullptr;
  std::erase(forms_, &form);
}

HFONT Win32Windowing::font(const platform::Font& font, const LayoutScale& scale) {
  const int height = scale.toDevice(font.height);
  auto key = std::make_tuple(font.face, height, font.bold, font.underline);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second.get();
  const std::wstring face = toWide(font.face);
  UniqueFont made(CreateFontW(height, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, FALSE,
                              font.underline ? TRUE : FALSE, FALSE, DEFAULT_CHARSET,
                              OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                              DEFAULT_PITCH | FF_DONTCARE, face.c_str()));
  HFONT handle = made.get();
  fonts_.emplace(std::move(key), std::move(made));
  return handle;
}

}  // namespace win32
