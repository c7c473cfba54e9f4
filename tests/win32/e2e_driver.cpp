// End-to-end driver of tavorix.exe under Wine: starts the program, finds its main window by class
// name and acts as the system and the user would, through window messages.
//   e2e_driver PROGRAM.exe start-and-close | end-session | tray | tray-recreated | mnemonics |
//              settings | bad-setting | autolaunch | user-settings | monitor | grouping |
//              exit-item | maximize-item | restart-question [FILE.png] | screenshot FILE.png |
//              link-label OPENED
// (OPENED: the Unix path the stand-in for the desktop's opener writes the link it was given to)
// Prints what it checks; exits 0 when every check held.
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>
#include <sddl.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <functional>
#include <regex>
#include <string>
#include <vector>

namespace {

constexpr wchar_t kFormClass[] = L"TavorixForm";
constexpr wchar_t kApplicationClass[] = L"TavorixApplication";
constexpr wchar_t kMenuClass[] = L"#32768";
constexpr wchar_t kCaption[] = L"CorvaneSoft - Tavorix 1.0";
constexpr UINT kTrayCallbackMessage = 0x0464;
constexpr int kClientWidth = 224;
constexpr int kClientHeight = 273;
constexpr DWORD kStartLimitMs = 20000;
constexpr DWORD kStepLimitMs = 10000;

int failures = 0;

void check(bool held, const char* what) {
  std::printf("%s: %s\n", held ? "ok" : "FAILED", what);
  if (!held) ++failures;
}

// Polls until the condition holds or the time is up.
bool waitFor(const std::function<bool()>& condition, DWORD limitMs) {
  const ULONGLONG end = GetTickCount64() + limitMs;
  for (;;) {
    if (condition()) return true;
    if (GetTickCount64() >= end) return false;
    Sleep(50);
  }
}

// The program under test; killed if a failed check left it running.
class Program {
 public:
  explicit Program(const std::wstring& path) {
    wchar_t full[MAX_PATH];
    if (GetFullPathNameW(path.c_str(), MAX_PATH, full, nullptr) == 0) return;
    std::wstring commandLine = L"\"" + std::wstring(full) + L"\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    if (CreateProcessW(full, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                       &startup, &info_)) {
      CloseHandle(info_.hThread);
      started_ = true;
    }
  }
  ~Program() {
    if (!started_) return;
    if (WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT) {
      TerminateProcess(info_.hProcess, 99);
      WaitForSingleObject(info_.hProcess, kStepLimitMs);
    }
    CloseHandle(info_.hProcess);
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  bool started() const { return started_; }
  // The program's file as the system names it.
  std::wstring imagePath() const {
    wchar_t path[MAX_PATH] = {};
    DWORD length = MAX_PATH;
    if (!started_ || !QueryFullProcessImageNameW(info_.hProcess, 0, path, &length)) return L"";
    return std::wstring(path, length);
  }
  DWORD id() const { return info_.dwProcessId; }
  // The exit status once the process ended within the limit; false while it still runs.
  bool ended(DWORD limitMs, DWORD& status) const {
    if (WaitForSingleObject(info_.hProcess, limitMs) != WAIT_OBJECT_0) return false;
    return GetExitCodeProcess(info_.hProcess, &status) != FALSE;
  }

 private:
  PROCESS_INFORMATION info_ = {};
  bool started_ = false;
};

struct Search {
  const wchar_t* windowClass;
  DWORD processId;
  bool visibleOnly;
  HWND found;
};

BOOL CALLBACK matchWindow(HWND window, LPARAM context) {
  auto& search = *reinterpret_cast<Search*>(context);
  wchar_t name[64];
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != search.processId) return TRUE;
  if (GetClassNameW(window, name, 64) == 0 || std::wcscmp(name, search.windowClass) != 0) {
    return TRUE;
  }
  if (search.visibleOnly && !IsWindowVisible(window)) return TRUE;
  search.found = window;
  return FALSE;
}

HWND findWindow(const wchar_t* windowClass, DWORD processId, bool visibleOnly) {
  Search search = {windowClass, processId, visibleOnly, nullptr};
  EnumWindows(&matchWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Wine's own notification area: a top-level window that shows while it holds an icon.
bool trayHoldsAnIcon() {
  HWND tray = FindWindowW(nullptr, L"Wine System Tray");
  return tray != nullptr && IsWindowVisible(tray);
}

HWND startedWindow(const Program& program) {
  check(program.started(), "the program starts");
  if (!program.started()) return nullptr;
  HWND window = nullptr;
  const bool found =
      waitFor([&] { return (window = findWindow(kFormClass, program.id(), false)) != nullptr; },
              kStartLimitMs);
  check(found, "its main window exists (class TavorixForm)");
  // Adding the icon is the creation handler's last step: the form is complete after it.
  if (found) check(waitFor(trayHoldsAnIcon, kStartLimitMs), "the tray icon is added");
  return window;
}

void checkLayout(HWND window) {
  check(!IsWindowVisible(window), "the main window is hidden");
  wchar_t caption[128] = {};
  GetWindowTextW(window, caption, 128);
  check(std::wcscmp(caption, kCaption) == 0, "caption \"CorvaneSoft - Tavorix 1.0\"");
  RECT client = {};
  GetClientRect(window, &client);
  std::printf("client area %ld x %ld\n", client.right - client.left, client.bottom - client.top);
  check(client.right - client.left == kClientWidth && client.bottom - client.top == kClientHeight,
        "client area 224 x 273");
  const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
  check((style & WS_MINIMIZEBOX) != 0 && (style & WS_SYSMENU) != 0, "system menu and minimise box");
  check((style & (WS_MAXIMIZEBOX | WS_THICKFRAME)) == 0, "no maximise box, no sizing border");
  check(GetMenu(window) != nullptr, "a menu bar");
}

void checkEndsWithZero(const Program& program, const char* what) {
  DWORD status = 1;
  const bool ended = program.ended(kStepLimitMs, status);
  if (ended) std::printf("exit status %lu\n", status);
  check(ended && status == 0, what);
}

int startAndClose(const Program& program) {
  HWND window = startedWindow(program);
  if (window == nullptr) return 1;
  checkLayout(window);
  PostMessageW(window, WM_CLOSE, 0, 0);
  checkEndsWithZero(program, "WM_CLOSE ends the program with status 0");
  return 0;
}

int endSession(const Program& program) {
  HWND window = startedWindow(program);
  if (window == nullptr) return 1;
  // As the system asks: the query first, then the end, each answered in turn.
  DWORD_PTR answer = FALSE;
  const LRESULT sent = SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF,
                                           SMTO_ABORTIFHUNG, kStepLimitMs, &answer);
  check(sent != 0 && answer != FALSE, "the end-of-session query is answered yes");
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG,
                      kStepLimitMs, &ignored);
  checkEndsWithZero(program, "the end of the session ends the program with status 0");
  return 0;
}

void trayPress(HWND window, UINT mouseMessage) {
  PostMessageW(window, kTrayCallbackMessage, 1, static_cast<LPARAM>(mouseMessage));
}

bool showFromTray(HWND window) {
  trayPress(window, WM_LBUTTONDOWN);
  return waitFor([&] { return IsWindowVisible(window) != FALSE; }, kStepLimitMs);
}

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

int tray(const Program& program) {
  HWND window = startedWindow(program);
  if (window == nullptr) return 1;
  check(showFromTray(window), "a left press on the icon shows the window");
  checkApplicationWindow(window);
  trayPress(window, WM_LBUTTONDOWN);
  check(waitFor([&] { return !IsWindowVisible(window); }, kStepLimitMs),
        "a second left press hides it");
  check(!IsWindowVisible(GetWindow(window, GW_OWNER)), "the taskbar button hides with the form");
  trayPress(window, WM_RBUTTONDOWN);
  HWND menu = nullptr;
  check(waitFor([&] { return (menu = findWindow(kMenuClass, program.id(), true)) != nullptr; },
                kStepLimitMs),
        "a right press opens the pop-up menu");
  if (menu != nullptr) {
    PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 0);
    check(waitFor([&] { return findWindow(kMenuClass, program.id(), true) == nullptr; },
                  kStepLimitMs),
          "Escape closes the menu");
  }
  check(!IsWindowVisible(window), "the window stays hidden");
  PostMessageW(window, WM_CLOSE, 0, 0);
  checkEndsWithZero(program, "WM_CLOSE then ends the program with status 0");
  check(waitFor([] { return !trayHoldsAnIcon(); }, kStepLimitMs), "the tray icon is removed");
  return 0;
}

// The shell's notification area made anew, as after Explorer restarts: the new one holds none of
// the old icons, and the shell tells every top-level window so.
int trayRecreated(const Program& program) {
  HWND window = startedWindow(program);
  if (window == nullptr) return 1;
  NOTIFYICONDATAW gone = {};
  gone.cbSize = NOTIFYICONDATAW_V1_SIZE;
  gone.hWnd = window;
  gone.uID = 1;
  check(Shell_NotifyIconW(NIM_DELETE, &gone) != FALSE, "the old notification area lets go of it");
  check(waitFor([] { return !trayHoldsAnIcon(); }, kStepLimitMs), "the tray holds no icon");
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(HWND_BROADCAST, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0,
                      SMTO_ABORTIFHUNG, kStepLimitMs, &ignored);
  check(waitFor(trayHoldsAnIcon, kStepLimitMs), "the icon comes back to the new notification area");
  check(showFromTray(window), "a left press on it shows the window");
  trayPress(window, WM_LBUTTONDOWN);
  check(waitFor([&] { return !IsWindowVisible(window); }, kStepLimitMs),
        "a second left press hides it");
  PostMessageW(window, WM_CLOSE, 0, 0);
  checkEndsWithZero(program, "WM_CLOSE then ends the program with status 0");
  check(waitFor([] { return !trayHoldsAnIcon(); }, kStepLimitMs), "the tray icon is removed");
  return 0;
}

// A control of the form found by its caption, on the form or on one of its panels.
HWND controlCaptioned(HWND form, const wchar_t* caption) {
  struct Wanted {
    const wchar_t* caption;
    HWND found;
  } wanted = {caption, nullptr};
  EnumChildWindows(
      form,
      [](HWND child, LPARAM context) -> BOOL {
        auto& search = *reinterpret_cast<Wanted*>(context);
        wchar_t text[64] = {};
        GetWindowTextW(child, text, 64);
        if (std::wcscmp(text, search.caption) != 0) return TRUE;
        search.found = child;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&wanted));
  return wanted.found;
}

// Alt and a letter as the keyboard gives them, to the window in the foreground.
void typeAlt(WORD letter) {
  INPUT keys[4] = {};
  const WORD codes[4] = {VK_MENU, letter, letter, VK_MENU};
  for (int i = 0; i < 4; ++i) {
    keys[i].type = INPUT_KEYBOARD;
    keys[i].ki.wVk = codes[i];
    if (i >= 2) keys[i].ki.dwFlags = KEYEVENTF_KEYUP;
  }
  SendInput(4, keys, sizeof keys[0]);
}

bool checkedIs(HWND box, bool checked) {
  return (SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED) == checked;
}

int mnemonics(const Program& program) {
  HWND window = startedWindow(program);
  if (window == nullptr) return 1;
  check(showFromTray(window), "a left press on the icon shows the window");
  check(waitFor([&] { return GetForegroundWindow() == window; }, kStepLimitMs),
        "the shown window is in the foreground");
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
  check(waitFor([&] { return !IsWindowVisible(window); }, kStepLimitMs),
        "Alt+H (\"&Hide\") hides the window");
  PostMessageW(window, WM_CLOSE, 0, 0);
  checkEndsWithZero(program, "WM_CLOSE ends the program with status 0");
  return 0;
}

constexpr wchar_t kSettingsKey[] = L"Software\\Corvane Software\\Tavorix";
constexpr wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// The settings and the auto-launch entry, the machine's and the user's, as a first start finds
// them; the prefix is shared by every case.
void forgetSettings() {
  for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
    RegDeleteTreeW(root, kSettingsKey);
    RegDeleteKeyValueW(root, kRunKey, L"Tavorix");
  }
}

bool storedDword(const wchar_t* name, DWORD& value, HKEY root) {
  DWORD size = sizeof value;
  return RegGetValueW(root, kSettingsKey, name, RRF_RT_REG_DWORD, nullptr, &value, &size) ==
         ERROR_SUCCESS;
}

bool storedIs(const wchar_t* name, DWORD expected, HKEY root = HKEY_LOCAL_MACHINE) {
  DWORD value = 0;
  const bool found = storedDword(name, value, root);
  std::printf("stored %ls%ls: %s%ld\n", root == HKEY_CURRENT_USER ? L"(user) " : L"", name,
              found ? "" : "(absent) ", static_cast<long>(value));
  return found && value == expected;
}

// A spin field's edit box, found by its place in the form's client area.
HWND fieldAt(HWND form, POINT place) {
  struct Wanted {
    HWND form;
    POINT place;
    HWND found;
  } wanted = {form, place, nullptr};
  EnumChildWindows(
      form,
      [](HWND child, LPARAM context) -> BOOL {
        auto& search = *reinterpret_cast<Wanted*>(context);
        wchar_t name[32] = {};
        GetClassNameW(child, name, 32);
        if (_wcsicmp(name, L"Edit") != 0) return TRUE;
        RECT rect = {};
        GetWindowRect(child, &rect);
        MapWindowPoints(nullptr, search.form, reinterpret_cast<POINT*>(&rect), 2);
        if (rect.left != search.place.x || rect.top != search.place.y) return TRUE;
        search.found = child;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&wanted));
  return wanted.found;
}

// RAM1 at 150, 34 on Panel1, which sits at 3, 0.
constexpr POINT kRam1Place = {153, 34};

// The text of a control of another process (GetWindowText gives only its creation caption).
std::wstring textOf(HWND window) {
  wchar_t text[64] = {};
  SendMessageTimeoutW(window, WM_GETTEXT, 64, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                      kStepLimitMs, nullptr);
  return text;
}

HWND focusOf(HWND window) {
  GUITHREADINFO gui = {};
  gui.cbSize = sizeof gui;
  GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &gui);
  return gui.hwndFocus;
}

// A left click in the middle of a window, as the mouse gives it.
void clickOn(HWND window) {
  RECT rect = {};
  GetWindowRect(window, &rect);
  SetCursorPos((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
  INPUT press[2] = {};
  press[0].type = press[1].type = INPUT_MOUSE;
  press[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  press[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(2, press, sizeof press[0]);
}

void typeKeys(const char* keys) {
  for (const char* key = keys; *key != '\0'; ++key) {
    INPUT stroke[2] = {};
    stroke[0].type = stroke[1].type = INPUT_KEYBOARD;
    stroke[0].ki.wVk = stroke[1].ki.wVk = static_cast<WORD>(*key);
    stroke[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, stroke, sizeof stroke[0]);
  }
}

// Home, then Shift+End: the whole text of the field with the focus selected.
void selectToEnd() {
  const WORD codes[] = {VK_HOME, VK_HOME, VK_SHIFT, VK_END, VK_END, VK_SHIFT};
  const bool up[] = {false, true, false, false, true, true};
  INPUT keys[6] = {};
  for (int i = 0; i < 6; ++i) {
    keys[i].type = INPUT_KEYBOARD;
    keys[i].ki.wVk = codes[i];
    if (up[i]) keys[i].ki.dwFlags = KEYEVENTF_KEYUP;
  }
  SendInput(6, keys, sizeof keys[0]);
}

// A click into the field of the shown window, all its text selected, then the digits typed.
void typeInto(HWND window, HWND field, const char* digits, const char* what) {
  if (field == nullptr) {
    check(false, what);
    return;
  }
  // A click that comes while Wine still activates the shown window can be lost: a user clicks
  // again.
  bool focused = false;
  for (int attempt = 0; attempt < 3 && !focused; ++attempt) {
    clickOn(field);
    focused = waitFor([&] { return focusOf(window) == field; }, kStepLimitMs / 3);
  }
  check(focused, "a click puts the focus in the field");
  // By keys, which come after the click: a selection sent now could come before it and be
  // undone by it.
  selectToEnd();
  typeKeys(digits);
  const std::wstring typed(digits, digits + std::strlen(digits));
  check(waitFor([&] { return textOf(field) == typed; }, kStepLimitMs), what);
}

// A field, a switch and the window's place changed by hand are found again after a restart.
int settingsSurviveARestart(const std::wstring& path) {
  forgetSettings();
  constexpr POINT kMovedTo = {131, 97};
  {
    Program program(path);
    HWND window = startedWindow(program);
    if (window == nullptr) return 1;
    check(showFromTray(window), "a left press on the icon shows the window");
    check(waitFor([&] { return GetForegroundWindow() == window; }, kStepLimitMs),
          "the shown window is in the foreground");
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
    PostMessageW(window, WM_CLOSE, 0, 0);
    checkEndsWithZero(program, "WM_CLOSE ends the program with status 0");
  }
  check(storedIs(L"Optimize", 42), "\"Optimize\" is stored as 42");
  check(storedIs(L"CPUShow", 0), "\"CPUShow\" is stored as 0");
  check(storedIs(L"XPos", kMovedTo.x) && storedIs(L"YPos", kMovedTo.y),
        "the window's place is stored");
  {
    Program program(path);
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
    PostMessageW(window, WM_CLOSE, 0, 0);
    checkEndsWithZero(program, "WM_CLOSE ends the program with status 0");
  }
  forgetSettings();
  return 0;
}

// The text a message box shows (its last static control with a text; the first is its icon).
std::wstring messageOf(HWND box) {
  std::wstring shown;
  EnumChildWindows(
      box,
      [](HWND child, LPARAM context) -> BOOL {
        wchar_t name[32] = {};
        GetClassNameW(child, name, 32);
        if (_wcsicmp(name, L"Static") == 0 && GetWindowTextLengthW(child) > 0) {
          *reinterpret_cast<std::wstring*>(context) = textOf(child);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&shown));
  return shown;
}

// The error box of the program's start: its text, then OK pressed.
bool answerErrorBox(const Program& program, const wchar_t* text) {
  HWND box = nullptr;
  if (!waitFor([&] { return (box = findWindow(L"#32770", program.id(), true)) != nullptr; },
               kStartLimitMs)) {
    return false;
  }
  const std::wstring shown = messageOf(box);
  std::printf("error box \"%ls\" reads \"%ls\"\n", textOf(box).c_str(), shown.c_str());
  const bool right = textOf(box) == L"Tavorix" && shown == text;
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  return right;
}

// A stored value of the wrong type is shown; the start goes on to its tray icon.
int badSetting(const std::wstring& path) {
  forgetSettings();
  HKEY key = nullptr;
  RegCreateKeyExW(HKEY_LOCAL_MACHINE, kSettingsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                  nullptr);
  const char text[] = "abc";
  RegSetValueExA(key, "Optimize", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text);
  const DWORD interval = 9;
  RegSetValueExW(key, L"Interval", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&interval),
                 sizeof interval);
  RegCloseKey(key);
  Program program(path);
  check(answerErrorBox(program, L"Type de données incorrect pour 'Optimize'"),
        "the box \"Tavorix\" reads \"Type de données incorrect pour 'Optimize'\"");
  HWND window = startedWindow(program);
  if (window == nullptr) return 1;
  PostMessageW(window, WM_CLOSE, 0, 0);
  checkEndsWithZero(program, "WM_CLOSE ends the program with status 0");
  check(storedIs(L"Optimize", 10), "the close writes \"Optimize\" as the field holds it");
  check(storedIs(L"Interval", 9), "and keeps the good \"Interval\"");
  forgetSettings();
  return 0;
}

// "&Plus", then "&AutoLaunch", from the keyboard; the window is shown for it and hidden again.
bool pickAutoLaunch(const Program& program, HWND window) {
  if (!showFromTray(window) ||
      !waitFor([&] { return GetForegroundWindow() == window; }, kStepLimitMs)) {
    return false;
  }
  typeAlt('P');
  if (!waitFor([&] { return findWindow(kMenuClass, program.id(), true) != nullptr; },
               kStepLimitMs)) {
    return false;
  }
  typeKeys("A");
  const bool closed =
      waitFor([&] { return findWindow(kMenuClass, program.id(), true) == nullptr; }, kStepLimitMs);
  trayPress(window, WM_LBUTTONDOWN);
  return closed && waitFor([&] { return !IsWindowVisible(window); }, kStepLimitMs);
}

bool runValue(std::wstring& data, HKEY root = HKEY_LOCAL_MACHINE) {
  wchar_t text[MAX_PATH + 8] = {};
  DWORD size = sizeof text;
  DWORD type = 0;
  if (RegGetValueW(root, kRunKey, L"Tavorix", RRF_RT_ANY, &type, text, &size) != ERROR_SUCCESS) {
    return false;
  }
  data = text;
  return type == REG_SZ;
}

// "&AutoLaunch" writes the quoted path under the Run key, and a second pick deletes it.
int autoLaunch(const std::wstring& path) {
  forgetSettings();
  {
    Program program(path);
    HWND window = startedWindow(program);
    if (window == nullptr) return 1;
    check(pickAutoLaunch(program, window), "Alt+P, A picks \"&AutoLaunch\" from the menu bar");
    std::wstring data;
    const bool written = waitFor([&] { return runValue(data); }, kStepLimitMs);
    std::printf("Run value \"Tavorix\": %ls\n", data.c_str());
    check(written && data == L"\"" + program.imagePath() + L"\"",
          "the Run key's \"Tavorix\" holds the program's path in double quotes");
    PostMessageW(window, WM_CLOSE, 0, 0);
    checkEndsWithZero(program, "WM_CLOSE ends the program with status 0");
  }
  {
    Program program(path);
    HWND window = startedWindow(program);
    if (window == nullptr) return 1;
    // Marked from the value at the start, so this pick clears the mark and deletes the value.
    check(pickAutoLaunch(program, window), "after a restart \"&AutoLaunch\" is picked again");
    std::wstring data;
    check(waitFor([&] { return !runValue(data); }, kStepLimitMs), "the value is deleted");
    check(findWindow(L"#32770", program.id(), true) == nullptr, "no error box");
    PostMessageW(window, WM_CLOSE, 0, 0);
    checkEndsWithZero(program, "WM_CLOSE ends the program with status 0");
  }
  forgetSettings();
  return 0;
}

// A key of the machine that the program may read but not change, as for a user who is not
// elevated; its own permissions come back when the lock goes.
class ReadOnlyForEveryone {
 public:
  explicit ReadOnlyForEveryone(const wchar_t* path) {
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, path, 0, nullptr, 0, READ_CONTROL | WRITE_DAC, nullptr,
                        &key_, nullptr) != ERROR_SUCCESS) {
      key_ = nullptr;
      return;
    }
    DWORD size = 0;
    RegGetKeySecurity(key_, DACL_SECURITY_INFORMATION, nullptr, &size);
    saved_.resize(size);
    if (RegGetKeySecurity(key_, DACL_SECURITY_INFORMATION, saved_.data(), &size) != ERROR_SUCCESS) {
      saved_.clear();
      return;
    }
    PSECURITY_DESCRIPTOR readOnly = nullptr;
    // Read access for everyone, inherited by nothing above it.
    if (ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:P(A;;KR;;;WD)", SDDL_REVISION_1,
                                                             &readOnly, nullptr)) {
      locked_ = RegSetKeySecurity(key_, DACL_SECURITY_INFORMATION, readOnly) == ERROR_SUCCESS;
      LocalFree(readOnly);
    }
  }
  ~ReadOnlyForEveryone() {
    if (locked_) RegSetKeySecurity(key_, DACL_SECURITY_INFORMATION, saved_.data());
    if (key_ != nullptr) RegCloseKey(key_);
  }
  ReadOnlyForEveryone(const ReadOnlyForEveryone&) = delete;
  ReadOnlyForEveryone& operator=(const ReadOnlyForEveryone&) = delete;

  bool locked() const { return locked_; }

 private:
  HKEY key_ = nullptr;
  std::vector<BYTE> saved_;
  bool locked_ = false;
};

// With the machine's keys closed to changes, the settings start from the machine's, are saved to
// the user's key, and "&AutoLaunch" writes the user's Run key; the machine's keys stay as they
// were.
int userSettings(const std::wstring& path) {
  forgetSettings();
  HKEY key = nullptr;
  RegCreateKeyExW(HKEY_LOCAL_MACHINE, kSettingsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                  nullptr);
  const DWORD optimize = 30;
  RegSetValueExW(key, L"Optimize", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&optimize),
                 sizeof optimize);
  RegCloseKey(key);
  {
    ReadOnlyForEveryone settingsLock(kSettingsKey);
    ReadOnlyForEveryone runLock(kRunKey);
    check(settingsLock.locked() && runLock.locked(),
          "the machine's settings and Run keys are made read-only");
    {
      Program program(path);
      HWND window = startedWindow(program);
      if (window == nullptr) return 1;
      check(findWindow(L"#32770", program.id(), true) == nullptr, "no error box at the start");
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
      check(waitFor([&] { return GetForegroundWindow() == window; }, kStepLimitMs),
            "the shown window is in the foreground");
      typeInto(window, field, "42", "RAM1 reads 42");
      PostMessageW(window, WM_CLOSE, 0, 0);
      // A failed save would hold the close in its error box.
      checkEndsWithZero(program, "WM_CLOSE ends the program with status 0, with no error box");
    }
    check(storedIs(L"Optimize", 42, HKEY_CURRENT_USER), "the user's \"Optimize\" is 42");
    check(storedIs(L"AlarmLevel", 1, HKEY_CURRENT_USER), "the user's key holds every value");
    check(storedIs(L"Optimize", 30), "the machine's \"Optimize\" is still 30");
    DWORD ignored = 0;
    check(!storedDword(L"AlarmLevel", ignored, HKEY_LOCAL_MACHINE),
          "nothing more is written to the machine's key");
    {
      Program program(path);
      HWND window = startedWindow(program);
      if (window == nullptr) return 1;
      check(showFromTray(window), "after a restart the icon shows the window");
      HWND field = fieldAt(window, kRam1Place);
      check(field != nullptr && textOf(field) == L"42", "RAM1 reads the user's 42");
      trayPress(window, WM_LBUTTONDOWN);
      check(waitFor([&] { return !IsWindowVisible(window); }, kStepLimitMs), "hidden again");
      // Marked from the user's value, so this pick deletes it.
      check(pickAutoLaunch(program, window), "\"&AutoLaunch\" is picked again");
      std::wstring data;
      check(waitFor([&] { return !runValue(data, HKEY_CURRENT_USER); }, kStepLimitMs),
            "the user's value is deleted");
      check(findWindow(L"#32770", program.id(), true) == nullptr, "no error box");
      PostMessageW(window, WM_CLOSE, 0, 0);
      checkEndsWithZero(program, "WM_CLOSE ends the program with status 0");
    }
  }
  forgetSettings();
  return 0;
}

// The text of the form's label that starts with prefix; empty while there is none.
std::wstring labelStarting(HWND form, const wchar_t* prefix) {
  struct Wanted {
    const wchar_t* prefix;
    std::wstring text;
  } wanted = {prefix, {}};
  EnumChildWindows(
      form,
      [](HWND child, LPARAM context) -> BOOL {
        auto& search = *reinterpret_cast<Wanted*>(context);
        wchar_t name[32] = {};
        GetClassNameW(child, name, 32);
        if (_wcsicmp(name, L"Static") != 0) return TRUE;
        const std::wstring text = textOf(child);
        if (text.rfind(search.prefix, 0) != 0) return TRUE;
        search.text = text;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&wanted));
  return wanted.text;
}

// The tip of the icon in Wine's notification area, read from the tooltip control that shows
// it there; the control's messages carry pointers, so they point into memory of its process.
std::wstring trayTip() {
  HWND tray = FindWindowW(nullptr, L"Wine System Tray");
  if (tray == nullptr) return {};
  DWORD trayProcess = 0;
  GetWindowThreadProcessId(tray, &trayProcess);
  HANDLE process =
      OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, trayProcess);
  if (process == nullptr) return {};
  constexpr std::size_t kTextChars = 128;
  auto* remote = static_cast<std::uint8_t*>(
      VirtualAllocEx(process, nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
  std::wstring tip;
  for (HWND control = nullptr;
       remote != nullptr && tip.empty() &&
       (control = FindWindowExW(nullptr, control, TOOLTIPS_CLASSW, nullptr)) != nullptr;) {
    DWORD owner = 0;
    GetWindowThreadProcessId(control, &owner);
    if (owner != trayProcess) continue;
    const auto tools = SendMessageW(control, TTM_GETTOOLCOUNT, 0, 0);
    for (LRESULT i = 0; i < tools && tip.empty(); ++i) {
      TTTOOLINFOW info = {};
      info.cbSize = sizeof info;
      WriteProcessMemory(process, remote, &info, sizeof info, nullptr);
      if (!SendMessageW(control, TTM_ENUMTOOLSW, i, reinterpret_cast<LPARAM>(remote))) continue;
      ReadProcessMemory(process, remote, &info, sizeof info, nullptr);
      info.lpszText = reinterpret_cast<wchar_t*>(remote + 1024);
      wchar_t text[kTextChars] = {};
      WriteProcessMemory(process, remote, &info, sizeof info, nullptr);
      WriteProcessMemory(process, remote + 1024, text, sizeof text, nullptr);
      SendMessageW(control, TTM_GETTEXTW, kTextChars, reinterpret_cast<LPARAM>(remote));
      ReadProcessMemory(process, remote + 1024, text, sizeof text - sizeof(wchar_t), nullptr);
      tip = text;
    }
  }
  if (remote != nullptr) VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  CloseHandle(process);
  return tip;
}

long availableMb() {
  MEMORYSTATUSEX status = {};
  status.dwLength = sizeof status;
  GlobalMemoryStatusEx(&status);
  return static_cast<long>((status.ullAvailPhys + 524288) / 1048576);
}

// The digits of a figure printed with any thousands separator.
long figureOf(const std::wstring& printed) {
  std::wstring digits;
  for (wchar_t c : printed) {
    if (c >= L'0' && c <= L'9') digits += c;
  }
  return digits.empty() ? -1 : std::stol(digits);
}

// The text with every character outside ASCII as \uXXXX, which the C locale's output cannot print.
std::string printable(const std::wstring& text) {
  std::string out;
  for (wchar_t c : text) {
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(c));
      out += escaped;
    }
  }
  return out;
}

// The user's digit grouping symbol, as the regional settings give it.
std::wstring userSeparator() {
  wchar_t text[8] = {};
  const int length = GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, text, 8);
  return length > 0 ? std::wstring(text, static_cast<std::size_t>(length - 1)) : L"?";
}

// A figure's digits in groups of three from the right, the separator between the groups.
std::wstring grouped(long long figure, const std::wstring& separator) {
  const std::wstring digits = std::to_wstring(figure);
  std::wstring text;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) text += separator;
    text += digits[i];
  }
  return text;
}

long long totalMb() {
  MEMORYSTATUSEX status = {};
  status.dwLength = sizeof status;
  GlobalMemoryStatusEx(&status);
  return static_cast<long long>((status.ullTotalPhys + 524288) / 1048576);
}

const std::wregex& memoryLinePattern() {
  static const std::wregex line(L"^Free Physical Memory: (.+) / (.+) Mo$");
  return line;
}

std::wstring memoryLine(HWND window) {
  return labelStarting(window, L"Free Physical Memory: ");
}

bool isMemoryLine(const std::wstring& text) {
  return std::regex_match(text, memoryLinePattern());
}

// Both figures of the memory line printed with the separator, the total being the system's.
bool isGroupedAs(const std::wstring& text, const std::wstring& separator) {
  std::wsmatch parts;
  if (!std::regex_match(text, parts, memoryLinePattern())) return false;
  const std::wstring free = parts[1].str(), total = parts[2].str();
  std::printf("memory line \"%s\": free grouped %s, total %s %lld MB\n", printable(text).c_str(),
              free == grouped(figureOf(free), separator) ? "so" : "NOT so",
              total == grouped(totalMb(), separator) ? "as" : "NOT as", totalMb());
  return free == grouped(figureOf(free), separator) && total == grouped(totalMb(), separator);
}

// The free figure of the memory line against the system's figures of the second it was taken
// in, read every 0.1 s; tried a few times, as other programs move it meanwhile.
bool freeFigureMatches(HWND window) {
  for (int attempt = 0; attempt < 5; ++attempt) {
    long low = availableMb(), high = low;
    for (int n = 0; n < 12; ++n) {
      Sleep(100);
      const long available = availableMb();
      if (available < low) low = available;
      if (available > high) high = available;
    }
    const std::wstring text = memoryLine(window);
    std::wsmatch parts;
    const long free =
        std::regex_match(text, parts, memoryLinePattern()) ? figureOf(parts[1].str()) : -1;
    std::printf("memory line \"%ls\", the system %ld to %ld MB free\n", text.c_str(), low, high);
    if (free >= low - 64 && free <= high + 64) return true;
  }
  return false;
}

bool isFreeFigureText(const std::wstring& text) {
  static const std::wregex pattern(L"^Tavorix = [0-9]+ Mo$");
  return std::regex_match(text, pattern);
}

// The CPU line's figure; false while the line shows none.
bool cpuFigure(HWND window, long& percent) {
  static const std::wregex line(L"^CPU usage: (-?[0-9]+)%$");
  const std::wstring text = labelStarting(window, L"CPU usage: ");
  std::wsmatch parts;
  if (!std::regex_match(text, parts, line)) return false;
  percent = std::stol(parts[1].str());
  return true;
}

// One busy thread per processor, below everything else on a shared machine, until destroyed.
class BusyProcessors {
 public:
  BusyProcessors() {
    SYSTEM_INFO info = {};
    GetSystemInfo(&info);
    for (DWORD n = 0; n < info.dwNumberOfProcessors; ++n) {
      HANDLE thread = CreateThread(nullptr, 0, &spin, &spinning_, 0, nullptr);
      if (thread == nullptr) continue;
      SetThreadPriority(thread, THREAD_PRIORITY_IDLE);
      threads_.push_back(thread);
    }
  }
  ~BusyProcessors() {
    spinning_ = false;
    for (HANDLE thread : threads_) {
      WaitForSingleObject(thread, kStepLimitMs);
      CloseHandle(thread);
    }
  }
  BusyProcessors(const BusyProcessors&) = delete;
  BusyProcessors& operator=(const BusyProcessors&) = delete;

 private:
  static DWORD WINAPI spin(void* flag) {
    while (static_cast<std::atomic<bool>*>(flag)->load(std::memory_order_relaxed)) {
    }
    return 0;
  }
  std::atomic<bool> spinning_{true};
  std::vector<HANDLE> threads_;
};

// The spin fields on Panel1, which sits at 3, 0: Interval at 150, 74, RAM3 at 150, 114.
constexpr POINT kIntervalPlace = {153, 74};
constexpr POINT kRam3Place = {153, 114};

bool tipIsFreeFigure() {
  return isFreeFigureText(trayTip());
}

// Whether the tip keeps to the condition for the whole stretch, read every 0.25 s.
bool tipKeeps(bool (*condition)(), DWORD stretchMs) {
  const ULONGLONG end = GetTickCount64() + stretchMs;
  while (GetTickCount64() < end) {
    if (!condition()) return false;
    Sleep(250);
  }
  return true;
}

bool tipIsOptimizing() {
  return trayTip() == L"Optimizing...";
}

// The shown window's Interval field switching the regular passes: 0 unchecks "&Free " (Auto)
// and 5 checks it again. A regular pass itself is not shown here: it takes as much as its
// threshold, which would have to lie above the machine's free memory.
void checkIntervalSwitch(HWND window) {
  HWND regularly = controlCaptioned(window, L"&Free ");
  check(regularly != nullptr && checkedIs(regularly, true), "\"&Free \" (regularly) is checked");
  if (regularly == nullptr) return;
  typeInto(window, fieldAt(window, kIntervalPlace), "0", "Interval reads 0");
  check(waitFor([&] { return checkedIs(regularly, false); }, kStepLimitMs),
        "an interval of 0 unchecks \"&Free \"");
  typeInto(window, fieldAt(window, kIntervalPlace), "5", "Interval reads 5");
  check(waitFor([&] { return checkedIs(regularly, true); }, kStepLimitMs),
        "an interval of 5 checks it again");
}

// The live monitor: the memory line, the title, the tip and the CPU line follow the machine, an
// alarm level above the free figure runs a pass every second, the interval switches Auto.
int monitor(const std::wstring& path) {
  forgetSettings();
  {
    Program program(path);
    HWND window = startedWindow(program);
    if (window == nullptr) return 1;
    const ULONGLONG started = GetTickCount64();
    long percent = -1;
    check(waitFor([&] { return cpuFigure(window, percent); }, 3000) &&
              GetTickCount64() - started <= 3000,
          "the CPU line reads \"CPU usage: N%\" within 3 s");
    std::wstring line;
    check(waitFor([&] { return isMemoryLine(line = memoryLine(window)); }, kStepLimitMs),
          "the memory line reads \"Free Physical Memory: F / T Mo\"");
    check(isGroupedAs(line, userSeparator()),
          "both figures are grouped by threes with the user's separator, the total the system's");
    check(freeFigureMatches(window),
          "the free figure lies within 64 MB of GlobalMemoryStatusEx's in the same second");
    const std::wstring title = textOf(GetWindow(window, GW_OWNER));
    std::printf("title \"%ls\"\n", title.c_str());
    check(isFreeFigureText(title), "the title reads \"Tavorix = N Mo\"");
    std::wstring tip;
    check(waitFor([&] { return isFreeFigureText(tip = trayTip()); }, kStepLimitMs),
          "the tray tip reads \"Tavorix = N Mo\"");
    std::printf("tip \"%ls\"\n", tip.c_str());

    Sleep(1200);  // the first reading has no earlier sample to measure from
    long idle = -1;
    cpuFigure(window, idle);
    std::printf("CPU line at rest: %ld%%\n", idle);
    check(idle >= 0 && idle <= 100, "the CPU figure lies between 0 and 100");
    {
      BusyProcessors busy;
      long loaded = idle;
      // A machine already fully busy cannot show more.
      check(waitFor([&] { return cpuFigure(window, loaded) && (loaded > idle || loaded >= 99); },
                    kStepLimitMs),
            "the CPU line rises with every processor busy");
      std::printf("CPU line with every processor busy: %ld%%\n", loaded);
      check(loaded <= 100, "and stays at most 100");
    }

    check(showFromTray(window), "a left press on the icon shows the window");
    check(waitFor([&] { return GetForegroundWindow() == window; }, kStepLimitMs),
          "the shown window is in the foreground");
    typeInto(window, fieldAt(window, kRam3Place), "9999999", "RAM3 reads 9999999");
    check(waitFor(tipIsOptimizing, kStepLimitMs),
          "the tip reads \"Optimizing...\" after an alarm pass");
    // A pass every second keeps it so: without one the next tick writes the free figure.
    check(tipKeeps(tipIsOptimizing, 3000), "and keeps reading so, a pass running every second");
    typeInto(window, fieldAt(window, kRam3Place), "1", "RAM3 reads 1");
    check(waitFor(tipIsFreeFigure, kStepLimitMs) && tipKeeps(tipIsFreeFigure, 3000),
          "the alarm passes stop: the tip keeps the free figure");
    checkIntervalSwitch(window);
    PostMessageW(window, WM_CLOSE, 0, 0);
    checkEndsWithZero(program, "WM_CLOSE ends the program with status 0");
  }
  forgetSettings();
  return 0;
}

// The user's digit grouping symbol set in the regional settings for as long as it lives, then
// given back as it was.
class GroupingSymbol {
 public:
  explicit GroupingSymbol(const wchar_t* symbol) {
    DWORD size = sizeof saved_;
    hadOwn_ = RegGetValueW(HKEY_CURRENT_USER, kInternational, L"sThousand", RRF_RT_REG_SZ, nullptr,
                           saved_, &size) == ERROR_SUCCESS;
    set_ = SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, symbol) != FALSE;
  }
  ~GroupingSymbol() {
    if (hadOwn_) {
      SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, saved_);
    } else {
      RegDeleteKeyValueW(HKEY_CURRENT_USER, kInternational, L"sThousand");
    }
  }
  GroupingSymbol(const GroupingSymbol&) = delete;
  GroupingSymbol& operator=(const GroupingSymbol&) = delete;
  bool set() const { return set_; }

 private:
  static constexpr wchar_t kInternational[] = L"Control Panel\\International";
  wchar_t saved_[16] = {};
  bool hadOwn_ = false;
  bool set_ = false;
};

// The memory line grouped with the symbol the user chose, a symbol of several characters, one
// outside ASCII and none at all among them.
int grouping(const std::wstring& path) {
  struct Case {
    const char* what;
    const wchar_t* symbol;
  };
  static const Case cases[] = {
      {"a narrow no-break space (French)", L"\u202F"},
      {"a full stop (German)", L"."},
      {"a right single quote (Swiss)", L"\u2019"},
      {"two characters", L"\u00A0'"},
  };
  forgetSettings();
  for (const Case& c : cases) {
    std::printf("grouping symbol: %s\n", c.what);
    GroupingSymbol symbol(c.symbol);
    check(symbol.set() && userSeparator() == c.symbol, "the system gives the symbol set");
    Program program(path);
    HWND window = startedWindow(program);
    if (window == nullptr) return 1;
    std::wstring line;
    check(waitFor([&] { return isMemoryLine(line = memoryLine(window)); }, kStepLimitMs),
          "the memory line has its figures");
    check(isGroupedAs(line, c.symbol), "both figures are grouped by threes with the symbol");
    PostMessageW(window, WM_CLOSE, 0, 0);
    checkEndsWithZero(program, "WM_CLOSE ends the program with status 0");
  }
  forgetSettings();
  return 0;
}

// ImageMagick's import takes the screen's area around `shown` into `file`.
void takePicture(RECT shown, const std::wstring& file) {
  constexpr LONG kMargin = 8;
  const LONG left = shown.left > kMargin ? shown.left - kMargin : 0;
  const LONG top = shown.top > kMargin ? shown.top - kMargin : 0;
  const std::wstring crop = std::to_wstring(shown.right + kMargin - left) + L"x" +
                            std::to_wstring(shown.bottom + kMargin - top) + L"+" +
                            std::to_wstring(left) + L"+" + std::to_wstring(top);
  std::wstring commandLine =
      L"/usr/bin/import -window root -crop " + crop + L" +repage \"" + file + L"\"";
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info = {};
  const bool started = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0,
                                      nullptr, nullptr, &startup, &info) != FALSE;
  check(started, "ImageMagick's import starts");
  if (started) {
    WaitForSingleObject(info.hProcess, kStepLimitMs);
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
  }
}

// Shows the window from the tray and has ImageMagick take the whole screen.
int screenshot(const Program& program, const std::wstring& file) {
  HWND window = startedWindow(program);
  if (window == nullptr) return 1;
  if (!showFromTray(window)) {
    check(false, "a left press on the icon shows the window");
    return 1;
  }
  // The first status tick rewrites the memory line; let it land and paint.
  Sleep(2500);
  // The picture holds the window and Wine's notification area with the icon, little else.
  RECT shown = {};
  GetWindowRect(window, &shown);
  if (HWND tray = FindWindowW(nullptr, L"Wine System Tray"); tray != nullptr) {
    // Wine puts its tray in a corner; beside the window the picture needs no empty screen.
    SetWindowPos(tray, nullptr, shown.right + 8, shown.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Sleep(500);
    RECT area = {};
    GetWindowRect(tray, &area);
    UnionRect(&shown, &shown, &area);
  }
  takePicture(shown, file);
  PostMessageW(window, WM_CLOSE, 0, 0);
  checkEndsWithZero(program, "WM_CLOSE ends the program with status 0");
  return 0;
}

// The pointer moved to a point of the screen, as the mouse moves it.
void movePointerTo(POINT screen) {
  INPUT move = {};
  move.type = INPUT_MOUSE;
  move.mi.dx = MulDiv(screen.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
  move.mi.dy = MulDiv(screen.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
  move.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  SendInput(1, &move, sizeof move);
}

bool reddish(COLORREF colour) {
  return GetRValue(colour) > 160 && GetGValue(colour) < 90 && GetBValue(colour) < 90;
}

bool bluish(COLORREF colour) {
  return GetBValue(colour) > 160 && GetRValue(colour) < 90 && GetGValue(colour) < 90;
}

// How many of the window's pixels on the screen are of the colour: the screen is copied, since
// another process's window gives no pixels of its own.
int pixelsOf(HWND window, bool (*colour)(COLORREF)) {
  RECT box = {};
  GetWindowRect(window, &box);
  const int width = box.right - box.left;
  const int height = box.bottom - box.top;
  HDC screen = GetDC(nullptr);
  HDC copy = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ previous = SelectObject(copy, bitmap);
  BitBlt(copy, 0, 0, width, height, screen, box.left, box.top, SRCCOPY);
  int count = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) count += colour(GetPixel(copy, x, y)) ? 1 : 0;
  }
  SelectObject(copy, previous);
  DeleteObject(bitmap);
  DeleteDC(copy);
  ReleaseDC(nullptr, screen);
  return count;
}

std::string fileText(const std::wstring& path) {
  std::string text;
  if (FILE* file = _wfopen(path.c_str(), L"rb")) {
    char buffer[256];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
      text.append(buffer, got);
    std::fclose(file);
  }
  return text;
}

// The link is blue at rest, red under the pointer while the window is active, blue again once the
// pointer left, and a click hands it to the shell.
int linkLabel(const Program& program, const std::wstring& unixOpened) {
  HWND window = startedWindow(program);
  if (window == nullptr) return 1;
  check(showFromTray(window), "a left press on the icon shows the window");
  SetForegroundWindow(window);
  check(waitFor([&] { return GetForegroundWindow() == window; }, kStepLimitMs),
        "the window is active");
  HWND link = controlCaptioned(window, L"http://www.corvane.example/");
  check(link != nullptr, "the link label is there");
  if (link == nullptr) return 1;
  check(waitFor([&] { return pixelsOf(link, bluish) > 20; }, kStepLimitMs),
        "the link is drawn in blue");
  RECT box = {};
  GetWindowRect(link, &box);
  movePointerTo({box.left + 30, (box.top + box.bottom) / 2});
  check(waitFor([&] { return pixelsOf(link, reddish) > 20; }, kStepLimitMs),
        "the link turns red under the pointer");
  movePointerTo({5, 700});
  check(waitFor([&] { return pixelsOf(link, reddish) == 0 && pixelsOf(link, bluish) > 20; },
                kStepLimitMs),
        "the link turns blue again once the pointer left");
  clickOn(link);
  // Wine shows the Unix root as drive Z:.
  std::wstring opened = L"Z:" + unixOpened;
  for (wchar_t& c : opened) c = c == L'/' ? L'\\' : c;
  check(waitFor([&] { return !fileText(opened).empty(); }, kStartLimitMs),
        "a click hands the link to the desktop's opener");
  const std::string given = fileText(opened);
  std::printf("the opener was given: %s", given.c_str());
  check(given == "http://www.corvane.example/\n", "the link is the label's http:// link");
  check(IsWindow(window) != FALSE, "the program still runs");
  PostMessageW(window, WM_CLOSE, 0, 0);
  checkEndsWithZero(program, "WM_CLOSE ends the program with status 0");
  return 0;
}

// The menu commands ---------------------------------------------------------------------------

// The tray's pop-up menu opened by a right press on the icon, and an item chosen with its
// mnemonic key, as a user does.
bool chooseFromTrayMenu(const Program& program, HWND window, const char* key) {
  trayPress(window, WM_RBUTTONDOWN);
  if (!waitFor([&] { return findWindow(kMenuClass, program.id(), true) != nullptr; },
               kStepLimitMs)) {
    return false;
  }
  typeKeys(key);
  return waitFor([&] { return findWindow(kMenuClass, program.id(), true) == nullptr; },
                 kStepLimitMs);
}

// "E&xit" from the tray's menu, the window hidden: the close writes the settings, the icon goes
// and the program ends with 0.
int exitItem(const std::wstring& path) {
  forgetSettings();
  {
    Program program(path);
    HWND window = startedWindow(program);
    if (window == nullptr) return 1;
    DWORD value = 0;
    check(!storedDword(L"Optimize", value, HKEY_LOCAL_MACHINE), "no settings before the close");
    check(chooseFromTrayMenu(program, window, "X"),
          "a right press opens the menu and X picks \"E&xit\"");
    checkEndsWithZero(program, "\"E&xit\" ends the program with status 0");
    check(waitFor([] { return !trayHoldsAnIcon(); }, kStepLimitMs), "the tray icon is removed");
  }
  check(storedIs(L"Optimize", 10), "the close writes \"Optimize\" as the field holds it");
  forgetSettings();
  return 0;
}

bool foreground(HWND window) {
  return IsWindowVisible(window) && !IsIconic(window) && GetForegroundWindow() == window;
}

// "&Maximize" from the tray's menu shows the hidden window in front, and brings a minimised one
// back restored. (Not tried here with a window of another program in front: under Wine a program
// that got no input from the user does not take the focus from it.)
int maximizeItem(const Program& program) {
  HWND window = startedWindow(program);
  if (window == nullptr) return 1;
  check(chooseFromTrayMenu(program, window, "M"), "M picks \"&Maximize\" from the tray's menu");
  check(waitFor([&] { return foreground(window); }, kStepLimitMs),
        "the hidden window is shown in front");
  HWND application = GetWindow(window, GW_OWNER);
  PostMessageW(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  check(waitFor([&] { return IsIconic(application) && !IsWindowVisible(window); }, kStepLimitMs),
        "the window is minimised");
  check(chooseFromTrayMenu(program, window, "M"), "M picks \"&Maximize\" once more");
  check(waitFor([&] { return !IsIconic(application) && foreground(window); }, kStepLimitMs),
        "the minimised window comes back restored, in front");
  PostMessageW(window, WM_CLOSE, 0, 0);
  checkEndsWithZero(program, "WM_CLOSE then ends the program with status 0");
  return 0;
}

// The question of a restart item, answered No. Return is pressed only once No is seen to be the
// focused default, so that no fault of the program's can make the test answer Yes: that would end
// Wine's session.
void answerNo(const Program& program, const std::wstring& picture) {
  HWND box = nullptr;
  const bool opened = waitFor(
      [&] { return (box = findWindow(L"#32770", program.id(), true)) != nullptr; }, kStepLimitMs);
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

// Both restart items ask first, and No leaves the program as it was.
int restartQuestion(const Program& program, const std::wstring& picture) {
  HWND window = startedWindow(program);
  if (window == nullptr) return 1;
  check(chooseFromTrayMenu(program, window, "R"),
        "R picks \"&Restart Windows\" from the tray's menu");
  answerNo(program, picture);
  check(!IsWindowVisible(window), "the window stays hidden");
  check(showFromTray(window) && waitFor([&] { return foreground(window); }, kStepLimitMs),
        "a left press on the icon shows the window in front");
  typeAlt('P');
  check(
      waitFor([&] { return findWindow(kMenuClass, program.id(), true) != nullptr; }, kStepLimitMs),
      "Alt+P opens \"&Plus\"");
  typeKeys("R");
  answerNo(program, L"");
  check(IsWindowVisible(window), "the window stays shown");
  PostMessageW(window, WM_CLOSE, 0, 0);
  checkEndsWithZero(program, "WM_CLOSE then ends the program with status 0");
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: e2e_driver PROGRAM.exe CASE [FILE]\n");
    return 2;
  }
  const std::wstring which = argv[2];
  // These start the program themselves, after preparing the registry.
  if (which == L"settings" || which == L"bad-setting" || which == L"autolaunch" ||
      which == L"user-settings" || which == L"monitor" || which == L"grouping" ||
      which == L"exit-item") {
    const int broken = which == L"settings"      ? settingsSurviveARestart(argv[1])
                       : which == L"bad-setting" ? badSetting(argv[1])
                       : which == L"autolaunch"  ? autoLaunch(argv[1])
                       : which == L"monitor"     ? monitor(argv[1])
                       : which == L"grouping"    ? grouping(argv[1])
                       : which == L"exit-item"   ? exitItem(argv[1])
                                                 : userSettings(argv[1]);
    std::fflush(stdout);
    return broken != 0 || failures != 0 ? 1 : 0;
  }
  Program program(argv[1]);
  int broken = 2;
  if (which == L"start-and-close") {
    broken = startAndClose(program);
  } else if (which == L"end-session") {
    broken = endSession(program);
  } else if (which == L"tray") {
    broken = tray(program);
  } else if (which == L"tray-recreated") {
    broken = trayRecreated(program);
  } else if (which == L"mnemonics") {
    broken = mnemonics(program);
  } else if (which == L"link-label" && argc == 4) {
    broken = linkLabel(program, argv[3]);
  } else if (which == L"maximize-item") {
    broken = maximizeItem(program);
  } else if (which == L"restart-question") {
    broken = restartQuestion(program, argc == 4 ? argv[3] : L"");
  } else if (which == L"screenshot" && argc == 4) {
    broken = screenshot(program, argv[3]);
  } else {
    std::fprintf(stderr, "e2e_driver: unknown case\n");
  }
  std::fflush(stdout);
  return broken != 0 || failures != 0 ? 1 : 0;
}
