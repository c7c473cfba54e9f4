#include "tray.h"

#include <commctrl.h>

#include <cstdint>

#include "check.h"
#include "controls.h"
#include "input.h"

namespace e2e {

namespace {
constexpr UINT kTrayCallbackMessage = 0x0464;
}

HWND wineTray() {
  return FindWindowW(nullptr, L"Wine System Tray");
}

ShownArea trayShown() {
  HWND tray = wineTray();
  if (tray == nullptr) return {};
  RECT box = {};
  GetClientRect(tray, &box);
  MapWindowPoints(tray, nullptr, reinterpret_cast<POINT*>(&box), 2);
  return shownArea(box);
}

bool trayHoldsAnIcon() {
  HWND tray = wineTray();
  return tray != nullptr && IsWindowVisible(tray);
}

bool trayLetsGo() {
  return waitFor([] { return !trayHoldsAnIcon(); }, kStepLimitMs);
}

// Posted, so it returns before the program reacts and callers must wait for the effect. The 1 is
// the icon's id, the same uID trayRecreated deletes.
void trayPress(HWND window, UINT mouseMessage) {
  PostMessageW(window, kTrayCallbackMessage, 1, static_cast<LPARAM>(mouseMessage));
}

// The same press toggles the window, so call this only while it is hidden; hideFromTray needs it
// shown.
bool showFromTray(HWND window) {
  trayPress(window, WM_LBUTTONDOWN);
  return waitFor([&] { return IsWindowVisible(window) != FALSE; }, kStepLimitMs);
}

bool hideFromTray(HWND window) {
  trayPress(window, WM_LBUTTONDOWN);
  return becomesHidden(window);
}

void checkShownInFront(HWND window) {
  check(showFromTray(window), "a left press on the icon shows the window");
  check(comesToFront(window), "the shown window is in the foreground");
}

bool chooseFromTrayMenu(const Program& program, HWND window, const char* key,
                        const std::function<bool()>& picked) {
  // A right press handled just after the window was hidden and shown again (a hand-over does
  // that) opens a menu that Wine cancels a few milliseconds later, when the X server's late
  // focus-out reaches it, and a menu opened while the front still changes drops the key typed
  // into it: both are tried again, a press while no menu is seen and the key while one is.
  constexpr DWORD kTakenMs = 2000;
  const auto inFront = [&] {
    DWORD owner = 0;
    GetWindowThreadProcessId(GetForegroundWindow(), &owner);
    return owner == program.id();
  };
  const auto menuShown = [&] { return findWindow(kMenuClass, program.id(), true) != nullptr; };
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < 2 * kStepLimitMs) {
    if (!menuShown()) {
      trayPress(window, WM_RBUTTONDOWN);
      if (!menuOpens(program.id(), kTakenMs)) continue;
    }
    // The program's one thread opens a menu only after it has handled an earlier pick, so a key
    // is never typed for an item already chosen.
    if (picked()) break;
    waitFor(inFront, kTakenMs);
    if (menuShown()) typeKeys(key);
    if (waitFor(picked, kTakenMs)) break;
  }
  // A menu opened again only to find the pick made is closed as the user would close it.
  if (menuShown()) typeKeys("\x1b");
  return picked();
}

// The tooltip control's messages carry pointers, so they point into memory of its process.
std::wstring trayTip() {
  HWND tray = wineTray();
  if (tray == nullptr) return {};
  DWORD trayProcess = 0;
  GetWindowThreadProcessId(tray, &trayProcess);
  HANDLE process =
      OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, trayProcess);
  if (process == nullptr) return {};
  constexpr std::size_t kTextChars = 128;
  // One page holds both parts: the tool structure at offset 0 and the text at 1024, where 128
  // characters take 256 bytes.
  auto* remote = static_cast<std::uint8_t*>(
      VirtualAllocEx(process, nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
  std::wstring tip;
  // Passing the last control back in steps through the top-level tooltips; the first tip with text
  // ends both loops.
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
      // An address in the tray's process, not to be dereferenced here.
      info.lpszText = reinterpret_cast<wchar_t*>(remote + 1024);
      wchar_t text[kTextChars] = {};
      WriteProcessMemory(process, remote, &info, sizeof info, nullptr);
      WriteProcessMemory(process, remote + 1024, text, sizeof text, nullptr);
      SendMessageW(control, TTM_GETTEXTW, kTextChars, reinterpret_cast<LPARAM>(remote));
      // Reads 254 of the 256 bytes, so the last character stays zero and ends the string.
      ReadProcessMemory(process, remote + 1024, text, sizeof text - sizeof(wchar_t), nullptr);
      tip = text;
    }
  }
  if (remote != nullptr) VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  CloseHandle(process);
  return tip;
}

bool monitoringOff() {
  return trayTip() == L"Tavorix Disabled";
}

}  // namespace e2e
