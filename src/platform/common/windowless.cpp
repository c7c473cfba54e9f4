// Window services that refuse every call: a command-line run has no window to show.
#include "platform/common/windowless.h"

#include <stdexcept>

namespace platform::common {

namespace {

[[noreturn]] void refuse(const char* call) {
  throw std::logic_error(std::string("a run without windows has no ") + call);
}

}  // namespace

void WindowlessLoop::run() {
  refuse("event loop");
}
void WindowlessLoop::quit() {
  refuse("event loop");
}
std::unique_ptr<TimerPeer> WindowlessLoop::createTimer(std::function<void()>) {
  refuse("timer");
}
void WindowlessLoop::setIdleHandler(std::function<void()>) {
  refuse("event loop");
}
void WindowlessLoop::setTerminationHandler(std::function<void()>) {
  refuse("event loop");
}
void WindowlessLoop::leaveModalLoops() {
  refuse("event loop");
}

std::unique_ptr<FormPeer> WindowlessWindowing::createForm(const FormSpec&, FormListener&) {
  refuse("window");
}
std::unique_ptr<ControlPeer> WindowlessWindowing::createControl(FormPeer&, ControlPeer*,
                                                                const ControlSpec&,
                                                                ControlListener&) {
  refuse("control");
}
std::unique_ptr<MenuPeer> WindowlessWindowing::createMenuBar(FormPeer&,
                                                             const std::vector<MenuItemSpec>&,
                                                             MenuListener&) {
  refuse("menu");
}
std::unique_ptr<MenuPeer> WindowlessWindowing::createPopupMenu(const std::vector<MenuItemSpec>&,
                                                               MenuListener&) {
  refuse("menu");
}
std::unique_ptr<IconPeer> WindowlessWindowing::createIconOfSizes(const std::vector<Image>&) {
  refuse("icon");
}
void WindowlessWindowing::setApplicationTitle(const std::string&) {
  refuse("taskbar entry");
}
void WindowlessWindowing::setHintHidePause(int) {
  refuse("hint");
}
void WindowlessWindowing::messageBox(const std::string&, const std::string&, MessageIcon) {
  refuse("message box");
}
bool WindowlessWindowing::askYesNo(const std::string&, const std::string&) {
  refuse("message box");
}
void WindowlessWindowing::beep() {
  refuse("sound");
}
Point WindowlessWindowing::cursorPos() {
  refuse("pointer");
}
WindowAtPoint WindowlessWindowing::windowAt(Point) {
  refuse("window");
}
Point WindowlessWindowing::clientToScreen(FormPeer&, Point) {
  refuse("window");
}
bool WindowlessWindowing::applicationActive() {
  refuse("window");
}
std::vector<Rect> WindowlessWindowing::screenWorkAreas() {
  refuse("screen");
}
Color WindowlessWindowing::systemColor(SystemColor) {
  refuse("system colour");
}
int WindowlessWindowing::trayIconSize() {
  refuse("tray");
}
bool WindowlessWindowing::trayPicksIconSize() {
  refuse("tray");
}

bool WindowlessTray::notify(TrayOp, const TrayIconRecord&) {
  refuse("tray");
}
bool WindowlessTray::hostDrawsMenus() {
  refuse("tray");
}
std::unique_ptr<MenuPeer> WindowlessTray::createIconMenu(NativeHandle, std::uint32_t,
                                                         const std::vector<MenuItemSpec>&,
                                                         MenuListener&) {
  refuse("tray");
}

void WindowlessShell::openLink(const std::string&, int) {
  refuse("shell");
}
void WindowlessShell::restartMachine(std::uint32_t, std::uint32_t, RestartRefused) {
  refuse("shell");
}

}  // namespace platform::common
