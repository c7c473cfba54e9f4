// The notification icon: presses on it show and hide the window with its taskbar button, a right
// press opens the pop-up menu, and the icon comes back to a notification area made anew.
#include <cwchar>

#include "cases.h"
#include "check.h"
#include "controls.h"
#include "program.h"
#include "tray.h"

namespace e2e {

namespace {

// The window that carries the taskbar button: the form's owner, shown exactly while the form is.
void checkApplicationWindow(HWND window) {
  HWND application = GetWindow(window, GW_OWNER);
  wchar_t name[64] = {};
  if (application != nullptr) GetClassNameW(application, name, 64);
  check(std::wcscmp(name, kApplicationClass) == 0, "the form is owned by the application window");
  if (application == nullptr) return;
  wchar_t text[64] = {};
  GetWindowTextW(application, text, 64);
  check(std::wcscmp(text, L"Tavorix") == 0, "the application window reads \"Tavorix\"");
  check(IsWindowVisible(application) != FALSE, "the taskbar button shows with the form");
  PostMessageW(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  check(waitFor([&] { return IsIconic(application) && !IsWindowVisible(window); }, kStepLimitMs),
        "minimising the form minimises the program and hides the form");
  PostMessageW(application, WM_SYSCOMMAND, SC_RESTORE, 0);
  check(waitFor([&] { return !IsIconic(application) && IsWindowVisible(window); }, kStepLimitMs),
        "restoring from the taskbar button brings the form back");
}

// The close once the icon did its work: the program ends and takes its icon with it.
void checkCloseRemovesIcon(const Program& program, HWND window) {
  checkCloseEnds(program, window, "WM_CLOSE then ends the program with status 0");
  check(trayLetsGo(), "the tray icon is removed");
}

}  // namespace

int tray(const std::wstring& programPath, const std::wstring&) {
  Program program(programPath);
  HWND window = startedWindow(program);
  if (window == nullptr) return 1;
  check(showFromTray(window), "a left press on the icon shows the window");
  checkApplicationWindow(window);
  check(hideFromTray(window), "a second left press hides it");
  check(!IsWindowVisible(GetWindow(window, GW_OWNER)), "the taskbar button hides with the form");
  trayPress(window, WM_RBUTTONDOWN);
  HWND menu = nullptr;
  check(waitFor([&] { return (menu = findWindow(kMenuClass, program.id(), true)) != nullptr; },
                kStepLimitMs),
        "a right press opens the pop-up menu");
  if (menu != nullptr) {
    PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 0);
    check(menuCloses(program.id()), "Escape closes the menu");
  }
  check(!IsWindowVisible(window), "the window stays hidden");
  checkCloseRemovesIcon(program, window);
  return 0;
}

// The shell's notification area made anew, as after Explorer restarts: the new one holds none of
// the old icons, and the shell tells every top-level window so.
int trayRecreated(const std::wstring& programPath, const std::wstring&) {
  Program program(programPath);
  HWND window = startedWindow(program);
  if (window == nullptr) return 1;
  NOTIFYICONDATAW gone = {};
  gone.cbSize = NOTIFYICONDATAW_V1_SIZE;
  gone.hWnd = window;
  gone.uID = 1;
  check(Shell_NotifyIconW(NIM_DELETE, &gone) != FALSE, "the old notification area lets go of it");
  check(trayLetsGo(), "the tray holds no icon");
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(HWND_BROADCAST, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0,
                      SMTO_ABORTIFHUNG, kStepLimitMs, &ignored);
  check(waitFor(trayHoldsAnIcon, kStepLimitMs), "the icon comes back to the new notification area");
  check(showFromTray(window), "a left press on it shows the window");
  check(hideFromTray(window), "a second left press hides it");
  checkCloseRemovesIcon(program, window);
  return 0;
}

}  // namespace e2e
