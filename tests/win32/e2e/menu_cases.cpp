// The menus and the form's keys: the mnemonics of the form's controls, and the tray menu's and
// "&Plus"'s items "E&xit", "&Maximize" and the restart items with their question.
#include <cstdio>

#include "cases.h"
#include "check.h"
#include "controls.h"
#include "input.h"
#include "picture.h"
#include "program.h"
#include "registry.h"
#include "tray.h"

namespace e2e {

namespace {

bool foreground(HWND window) {
  return IsWindowVisible(window) && !IsIconic(window) && GetForegroundWindow() == window;
}

// The question of a restart item, answered No. Return is pressed only once No is seen to be the
// focused default, so that no fault of the program's can make the test answer Yes: that would end
// Wine's session.
void answerNo(const Program& program, const std::wstring& picture) {
  HWND box = nullptr;
  const bool opened = waitFor(
      [&] { return (box = findWindow(kBoxClass, program.id(), true)) != nullptr; }, kStepLimitMs);
  check(opened, "a question box opens");
  if (!opened) return;
  std::printf("question box \"%ls\" reads \"%ls\"\n", textOf(box).c_str(), messageOf(box).c_str());
  check(textOf(box).rfind(L"Tavorix", 0) == 0, "captioned with the application title");
  check(messageOf(box) == L"Restart the computer now?", "it asks \"Restart the computer now?\"");
  HWND yes = GetDlgItem(box, IDYES);
  HWND no = GetDlgItem(box, IDNO);
  check(yes != nullptr && no != nullptr && GetDlgItem(box, IDOK) == nullptr &&
            GetDlgItem(box, IDCANCEL) == nullptr,
        "its buttons are Yes and No");
  // As the user sees it: the default button is the one drawn with the default frame.
  const auto drawnAsDefault = [](HWND button) {
    return (GetWindowLongW(button, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
  };
  const bool noIsDefault = no != nullptr && drawnAsDefault(no) && !drawnAsDefault(yes);
  check(noIsDefault, "No is the default button");
  const bool ready =
      waitFor([&] { return GetForegroundWindow() == box && focusOf(box) == no; }, kStepLimitMs);
  check(ready, "the box is in front with No focused");
  if (!picture.empty()) {
    // A box just shown may not be painted yet.
    Sleep(500);
    RECT area = {};
    GetWindowRect(box, &area);
    takePicture(area, picture);
  }
  if (noIsDefault && ready) {
    typeKeys("\r");
  } else {
    PostMessageW(box, WM_COMMAND, IDNO, 0);
  }
  check(waitFor([&] { return !IsWindow(box); }, kStepLimitMs), "Return closes the box");
  DWORD status = 0;
  check(!program.ended(1000, status), "the program goes on after No");
}

}  // namespace

int mnemonics(const std::wstring& programPath, const std::wstring&) {
  Program program(programPath);
  HWND window = startedWindow(program);
  if (window == nullptr) return 1;
  checkShownInFront(window);
  HWND box = controlCaptioned(window, L"&Free ");
  check(box != nullptr && checkedIs(box, true), "\"&Free \" is checked");
  if (box != nullptr) {
    // Twice, so that the setting saved at the close is the one found at the start.
    typeAlt('F');
    check(waitFor([&] { return checkedIs(box, false); }, kStepLimitMs), "Alt+F unchecks it");
    typeAlt('F');
    check(waitFor([&] { return checkedIs(box, true); }, kStepLimitMs), "Alt+F checks it again");
  }
  typeAlt('H');
  check(becomesHidden(window), "Alt+H (\"&Hide\") hides the window");
  checkCloseEnds(program, window, "WM_CLOSE ends the program with status 0");
  return 0;
}

// "E&xit" from the tray's menu, the window hidden: the close writes the settings, the icon goes
// and the program ends with 0.
int exitItem(const std::wstring& programPath, const std::wstring&) {
  const FreshSettings settings;
  {
    Program program(programPath);
    HWND window = startedWindow(program);
    if (window == nullptr) return 1;
    DWORD value = 0;
    check(!storedDword(L"Optimize", value, HKEY_LOCAL_MACHINE), "no settings before the close");
    check(chooseFromTrayMenu(program, window, "X", [&] { return program.hasEnded(); }),
          "a right press opens the menu and X picks \"E&xit\"");
    checkEndsWithZero(program, "\"E&xit\" ends the program with status 0");
    check(trayLetsGo(), "the tray icon is removed");
  }
  check(storedIs(L"Optimize", 10), "the close writes \"Optimize\" as the field holds it");
  return 0;
}

// "&Maximize" from the tray's menu shows the hidden window in front, and brings a minimised one
// back restored. (Not tried here with a window of another program in front: under Wine a program
// that got no input from the user does not take the focus from it.)
int maximizeItem(const std::wstring& programPath, const std::wstring&) {
  Program program(programPath);
  HWND window = startedWindow(program);
  if (window == nullptr) return 1;
  const auto shown = [&] { return IsWindowVisible(window) != FALSE; };
  check(chooseFromTrayMenu(program, window, "M", shown),
        "M picks \"&Maximize\" from the tray's menu");
  check(waitFor([&] { return foreground(window); }, kStepLimitMs),
        "the hidden window is shown in front");
  HWND application = GetWindow(window, GW_OWNER);
  PostMessageW(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  check(waitFor([&] { return IsIconic(application) && !IsWindowVisible(window); }, kStepLimitMs),
        "the window is minimised");
  check(chooseFromTrayMenu(program, window, "M", shown), "M picks \"&Maximize\" once more");
  const bool restored =
      waitFor([&] { return !IsIconic(application) && foreground(window); }, kStepLimitMs);
  // Which part is missing: a window shown while the program stays minimised looks shown to the
  // toolkit, but the user sees only the taskbar button.
  std::printf("program minimised: %s, window shown: %s, in front: %s\n",
              IsIconic(application) ? "yes" : "no", IsWindowVisible(window) ? "yes" : "no",
              GetForegroundWindow() == window ? "yes" : "no");
  check(restored, "the minimised window comes back restored, in front");
  checkCloseEnds(program, window, "WM_CLOSE then ends the program with status 0");
  return 0;
}

// Both restart items ask first, and No leaves the program as it was.
int restartQuestion(const std::wstring& programPath, const std::wstring& picture) {
  Program program(programPath);
  HWND window = startedWindow(program);
  if (window == nullptr) return 1;
  check(chooseFromTrayMenu(program, window, "R",
                           [&] { return findWindow(kBoxClass, program.id(), true) != nullptr; }),
        "R picks \"&Restart Windows\" from the tray's menu");
  answerNo(program, picture);
  check(!IsWindowVisible(window), "the window stays hidden");
  check(showFromTray(window) && waitFor([&] { return foreground(window); }, kStepLimitMs),
        "a left press on the icon shows the window in front");
  typeAlt('P');
  check(menuOpens(program.id()), "Alt+P opens \"&Plus\"");
  typeKeys("R");
  answerNo(program, L"");
  check(IsWindowVisible(window), "the window stays shown");
  checkCloseEnds(program, window, "WM_CLOSE then ends the program with status 0");
  return 0;
}

}  // namespace e2e
