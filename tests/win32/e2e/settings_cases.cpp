// The settings kept in the registry: changed by hand and found again after a restart, an amount
// above 16 bits kept whole, a value of the wrong type shown, "&AutoLaunch" writing the Run key, and
// the user's keys where the machine's are closed to changes.
#include <cstdio>

#include "cases.h"
#include "check.h"
#include "controls.h"
#include "files.h"
#include "input.h"
#include "program.h"
#include "registry.h"
#include "tray.h"

namespace e2e {

namespace {

// A box of the program within the limit: its text, and its caption where one is given; then OK
// pressed and the box gone.
bool answerBox(const Program& program, const wchar_t* text, DWORD limitMs,
               const wchar_t* caption = nullptr) {
  HWND box = nullptr;
  if (!waitFor([&] { return (box = findWindow(kBoxClass, program.id(), true)) != nullptr; },
               limitMs)) {
    return false;
  }
  const std::wstring shown = messageOf(box);
  std::printf("box \"%ls\" reads \"%ls\"\n", textOf(box).c_str(), shown.c_str());
  const bool right = (caption == nullptr || textOf(box) == caption) && shown == text;
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  return right && waitFor([&] { return !IsWindow(box); }, kStepLimitMs);
}

// "&Plus", then "&AutoLaunch", from the keyboard, with the window shown; it stays shown.
bool pickAutoLaunchShown(const Program& program, HWND window) {
  if (!menuOpensOnAlt(window, program.id(), 'P')) return false;
  typeKeys("A");
  return menuCloses(program.id());
}

// The same with the window shown for it and hidden again.
bool pickAutoLaunch(const Program& program, HWND window) {
  if (!showFromTray(window)) return false;
  const bool picked = pickAutoLaunchShown(program, window);
  trayPress(window, WM_LBUTTONDOWN);
  return picked && becomesHidden(window);
}

bool noErrorBox(const Program& program) {
  return findWindow(kBoxClass, program.id(), true) == nullptr;
}

}  // namespace

// A field, a switch and the window's place changed by hand are found again after a restart.
int settingsSurviveARestart(const std::wstring& programPath, const std::wstring&) {
  const FreshSettings settings;
  constexpr POINT kMovedTo = {131, 97};
  {
    Program program(programPath);
    HWND window = startedWindow(program);
    if (window == nullptr) return 1;
    checkShownInFront(window);
    HWND field = fieldAt(window, kRam1Place);
    HWND box = controlCaptioned(window, L"&Show CPU usage");
    check(field != nullptr && box != nullptr, "the RAM1 field and \"&Show CPU usage\" exist");
    if (field == nullptr || box == nullptr) return 1;
    typeInto(window, field, "42", "RAM1 reads 42");
    clickOn(box);
    check(waitFor([&] { return checkedIs(box, false); }, kStepLimitMs),
          "a click unchecks \"&Show CPU usage\"");
    SetWindowPos(window, nullptr, kMovedTo.x, kMovedTo.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    checkCloseEnds(program, window, "WM_CLOSE ends the program with status 0");
  }
  check(storedIs(L"Optimize", 42), "\"Optimize\" is stored as 42");
  check(storedIs(L"CPUShow", 0), "\"CPUShow\" is stored as 0");
  check(storedIs(L"XPos", kMovedTo.x) && storedIs(L"YPos", kMovedTo.y),
        "the window's place is stored");
  {
    Program program(programPath);
    HWND window = startedWindow(program);
    if (window == nullptr) return 1;
    check(showFromTray(window), "after a restart the icon shows the window");
    HWND field = fieldAt(window, kRam1Place);
    check(field != nullptr && textOf(field) == L"42", "RAM1 reads 42 again");
    HWND box = controlCaptioned(window, L"&Show CPU usage");
    check(box != nullptr && checkedIs(box, false), "\"&Show CPU usage\" is unchecked again");
    RECT frame = {};
    GetWindowRect(window, &frame);
    std::printf("window at %ld, %ld\n", frame.left, frame.top);
    check(frame.left == kMovedTo.x && frame.top == kMovedTo.y, "the window is back in its place");
    checkCloseEnds(program, window, "WM_CLOSE ends the program with status 0");
  }
  return 0;
}

// An amount above 16 bits on a machine with the memory for it: "Optimize" stored as 70,000
// (0x11170, whose low 16 bits read 4,464) is shown, written back whole by "E&xit" over a value
// changed meanwhile, and shown again after a restart.
int amountAbove16Bits(const std::wstring& programPath, const std::wstring& unixMeminfo) {
  // 100 GB in all, so that the amount fields' upper bound (the total in MB) lies above 70,000;
  // 90 GB of it free, and neither pass on, so that nothing is freed.
  const std::wstring meminfo = onDriveZ(unixMeminfo);
  check(setTotalMemory(meminfo, 100 * 1024) && setFreeMemory(meminfo, 90 * 1024),
        "the test's meminfo reads 100 GB in all, 90 GB free");
  const FreshSettings settings;
  storeMachineSetting(L"Optimize", 70000);
  storeMachineSetting(L"Auto", DWORD{0});
  storeMachineSetting(L"ExecuteAtAlarmLevel", DWORD{0});
  for (const char* start : {"first", "second"}) {
    std::printf("%s start\n", start);
    Program program(programPath);
    HWND window = startedWindow(program);
    if (window == nullptr) return 1;
    check(showFromTray(window), "a left press on the icon shows the window");
    HWND field = fieldAt(window, kRam1Place);
    const std::wstring shown = field != nullptr ? textOf(field) : L"";
    std::printf("RAM1 reads \"%ls\"\n", shown.c_str());
    check(shown == L"70000", "RAM1 reads the stored 70000");
    // Overwritten behind the program's back, so that only the close's own write brings it back.
    storeMachineSetting(L"Optimize", DWORD{1});
    check(hideFromTray(window), "a left press hides it again");
    check(chooseFromTrayMenu(program, window, "X", [&] { return program.hasEnded(); }),
          "a right press opens the menu and X picks \"E&xit\"");
    checkEndsWithZero(program, "\"E&xit\" ends the program with status 0");
    check(storedIs(L"Optimize", 70000), "\"Optimize\" is stored as 70000");
  }
  return 0;
}

// A stored value of the wrong type is shown; the start goes on to its tray icon.
int badSetting(const std::wstring& programPath, const std::wstring&) {
  const FreshSettings settings;
  storeMachineSetting(L"Optimize", L"abc");
  storeMachineSetting(L"Interval", 9);
  Program program(programPath);
  check(answerBox(program, L"Type de données incorrect pour 'Optimize'", kStartLimitMs, L"Tavorix"),
        "the box \"Tavorix\" reads \"Type de données incorrect pour 'Optimize'\"");
  HWND window = startedWindow(program);
  if (window == nullptr) return 1;
  checkCloseEnds(program, window, "WM_CLOSE ends the program with status 0");
  check(storedIs(L"Optimize", 10), "the close writes \"Optimize\" as the field holds it");
  check(storedIs(L"Interval", 9), "and keeps the good \"Interval\"");
  return 0;
}

// "&AutoLaunch" writes the quoted path under the Run key, and a second pick deletes it.
int autoLaunch(const std::wstring& programPath, const std::wstring&) {
  const FreshSettings settings;
  {
    Program program(programPath);
    HWND window = startedWindow(program);
    if (window == nullptr) return 1;
    check(pickAutoLaunch(program, window), "Alt+P, A picks \"&AutoLaunch\" from the menu bar");
    std::wstring data;
    const bool written = waitFor([&] { return runValue(data); }, kStepLimitMs);
    std::printf("Run value \"Tavorix\": %ls\n", data.c_str());
    check(written && data == L"\"" + program.imagePath() + L"\"",
          "the Run key's \"Tavorix\" holds the program's path in double quotes");
    checkCloseEnds(program, window, "WM_CLOSE ends the program with status 0");
  }
  {
    Program program(programPath);
    HWND window = startedWindow(program);
    if (window == nullptr) return 1;
    // Marked from the value at the start, so this pick clears the mark and deletes the value.
    check(pickAutoLaunch(program, window), "after a restart \"&AutoLaunch\" is picked again");
    std::wstring data;
    check(waitFor([&] { return !runValue(data); }, kStepLimitMs), "the value is deleted");
    check(noErrorBox(program), "no error box");
    checkCloseEnds(program, window, "WM_CLOSE ends the program with status 0");
  }
  return 0;
}

// With the machine's keys closed to changes, the settings start from the machine's, are saved to
// the user's key, and "&AutoLaunch" writes the user's Run key; the machine's keys stay as they
// were.
int userSettings(const std::wstring& programPath, const std::wstring&) {
  const FreshSettings settings;
  storeMachineSetting(L"Optimize", 30);
  {
    const MachineKeysReadOnly locks;
    check(locks.locked(), "the machine's settings and Run keys are made read-only");
    {
      Program program(programPath);
      HWND window = startedWindow(program);
      if (window == nullptr) return 1;
      check(noErrorBox(program), "no error box at the start");
      check(pickAutoLaunch(program, window), "Alt+P, A picks \"&AutoLaunch\" from the menu bar");
      std::wstring data;
      const bool written = waitFor([&] { return runValue(data, HKEY_CURRENT_USER); }, kStepLimitMs);
      std::printf("user's Run value \"Tavorix\": %ls\n", data.c_str());
      check(written && data == L"\"" + program.imagePath() + L"\"",
            "the user's Run key holds the program's path in double quotes");
      check(!runValue(data), "the machine's Run key holds no \"Tavorix\"");
      check(showFromTray(window), "a left press on the icon shows the window");
      HWND field = fieldAt(window, kRam1Place);
      check(field != nullptr && textOf(field) == L"30",
            "RAM1 reads the machine's 30 while the user's key is empty");
      if (field == nullptr) return 1;
      check(comesToFront(window), "the shown window is in the foreground");
      typeInto(window, field, "42", "RAM1 reads 42");
      // A failed save would hold the close in its error box.
      checkCloseEnds(program, window, "WM_CLOSE ends the program with status 0, with no error box");
    }
    check(storedIs(L"Optimize", 42, HKEY_CURRENT_USER), "the user's \"Optimize\" is 42");
    check(storedIs(L"AlarmLevel", 1, HKEY_CURRENT_USER), "the user's key holds every value");
    check(storedIs(L"Optimize", 30), "the machine's \"Optimize\" is still 30");
    DWORD ignored = 0;
    check(!storedDword(L"AlarmLevel", ignored, HKEY_LOCAL_MACHINE),
          "nothing more is written to the machine's key");
    {
      Program program(programPath);
      HWND window = startedWindow(program);
      if (window == nullptr) return 1;
      check(showFromTray(window), "after a restart the icon shows the window");
      HWND field = fieldAt(window, kRam1Place);
      check(field != nullptr && textOf(field) == L"42", "RAM1 reads the user's 42");
      check(hideFromTray(window), "hidden again");
      // Marked from the user's value, so this pick deletes it.
      check(pickAutoLaunch(program, window), "\"&AutoLaunch\" is picked again");
      std::wstring data;
      check(waitFor([&] { return !runValue(data, HKEY_CURRENT_USER); }, kStepLimitMs),
            "the user's value is deleted");
      check(noErrorBox(program), "no error box");
      checkCloseEnds(program, window, "WM_CLOSE ends the program with status 0");
    }
  }
  return 0;
}

// The machine's entry, which a user who is not elevated may not remove, marks "&AutoLaunch";
// picking it says why the entry stays and writes no second one for the user.
int machineAutoLaunch(const std::wstring& programPath, const std::wstring&) {
  const FreshSettings settings;
  storeRunValue(L"\"C:\\Tavorix\\tavorix.exe\"");
  constexpr wchar_t kStays[] =
      L"AutoLaunch is set for every user of this computer; only an administrator can remove it.";
  const MachineKeysReadOnly locks;
  check(locks.locked(), "the machine's settings and Run keys are made read-only");
  Program program(programPath);
  HWND window = startedWindow(program);
  if (window == nullptr) return 1;
  check(noErrorBox(program), "no error box at the start");
  check(showFromTray(window), "a left press on the icon shows the window");
  for (const char* pick : {"first", "second"}) {
    std::printf("%s pick\n", pick);
    check(pickAutoLaunchShown(program, window), "Alt+P, A picks \"&AutoLaunch\" from the menu bar");
    check(answerBox(program, kStays, kStepLimitMs),
          "a box says that only an administrator can remove it");
    std::wstring data;
    check(runValue(data), "the machine's entry stays");
    check(!runValue(data, HKEY_CURRENT_USER), "the user's Run key holds no second entry");
  }
  checkCloseEnds(program, window, "WM_CLOSE ends the program with status 0");
  return 0;
}

// A place stored on a larger screen, a corner of the window on this one: shown, the window comes
// wholly into the work area of its monitor, and the close stores where it is then.
int placeOffScreen(const std::wstring& programPath, const std::wstring&) {
  const FreshSettings settings;
  const RECT screen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  storeMachineSetting(L"XPos", static_cast<DWORD>(screen.right - 21));
  storeMachineSetting(L"YPos", static_cast<DWORD>(screen.bottom - 11));
  RECT frame = {};
  {
    Program program(programPath);
    HWND window = startedWindow(program);
    if (window == nullptr) return 1;
    check(showFromTray(window), "a left press on the icon shows the window");
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;
    GetWindowRect(window, &frame);
    std::printf("work area %ld, %ld to %ld, %ld; window %ld, %ld to %ld, %ld\n", work.left,
                work.top, work.right, work.bottom, frame.left, frame.top, frame.right,
                frame.bottom);
    check(frame.left >= work.left && frame.top >= work.top && frame.right <= work.right &&
              frame.bottom <= work.bottom,
          "the window lies wholly in the monitor's work area");
    checkCloseEnds(program, window, "WM_CLOSE ends the program with status 0");
  }
  check(storedIs(L"XPos", static_cast<DWORD>(frame.left)) &&
            storedIs(L"YPos", static_cast<DWORD>(frame.top)),
        "the place it was shown at is stored");
  return 0;
}

}  // namespace e2e
