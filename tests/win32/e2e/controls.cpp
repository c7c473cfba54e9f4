#include "controls.h"

#include <algorithm>
#include <cwchar>
#include <functional>
#include <vector>

#include "check.h"
#include "input.h"

namespace e2e {

namespace {

struct Search {
  const wchar_t* windowClass;
  DWORD processId;
  bool visibleOnly;
  HWND found;
};

// TRUE keeps EnumWindows going and FALSE stops it, so found is the first match in the system's
// order and stays null when there is none.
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

HWND firstChild(HWND parent, const std::function<bool(HWND)>& wanted) {
  const std::vector<HWND> children = childrenOf(parent);
  const auto found = std::find_if(children.begin(), children.end(), wanted);
  return found == children.end() ? nullptr : *found;
}

// Case is ignored, so "Edit" also matches a class reported as "EDIT".
bool hasClass(HWND window, const wchar_t* windowClass) {
  wchar_t name[32] = {};
  GetClassNameW(window, name, 32);
  return _wcsicmp(name, windowClass) == 0;
}

}  // namespace

// Every window below the parent, panels and what they hold, in the system's order.
std::vector<HWND> childrenOf(HWND parent) {
  std::vector<HWND> children;
  EnumChildWindows(
      parent,
      [](HWND child, LPARAM context) -> BOOL {
        reinterpret_cast<std::vector<HWND>*>(context)->push_back(child);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&children));
  return children;
}

HWND findWindow(const wchar_t* windowClass, DWORD processId, bool visibleOnly) {
  Search search = {windowClass, processId, visibleOnly, nullptr};
  EnumWindows(&matchWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

bool menuOpens(DWORD processId, DWORD limitMs) {
  return waitFor([&] { return findWindow(kMenuClass, processId, true) != nullptr; }, limitMs);
}

bool menuCloses(DWORD processId, DWORD limitMs) {
  return waitFor([&] { return findWindow(kMenuClass, processId, true) == nullptr; }, limitMs);
}

bool becomesHidden(HWND window) {
  return waitFor([&] { return !IsWindowVisible(window); }, kStepLimitMs);
}

bool comesToFront(HWND window) {
  return waitFor([&] { return GetForegroundWindow() == window; }, kStepLimitMs);
}

namespace {

// The window's thread tracks a menu, shown yet or not.
bool inMenu(HWND window, DWORD processId) {
  GUITHREADINFO info = {};
  info.cbSize = sizeof info;
  return findWindow(kMenuClass, processId, false) != nullptr ||
         (GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) &&
          (info.flags & GUI_INMENUMODE) != 0);
}

}  // namespace

bool menuOpensOnAlt(HWND window, DWORD processId, WORD letter) {
  // Long enough for a program that has the keys to have started its menu.
  constexpr DWORD kTakenMs = 2000;
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < kStepLimitMs) {
    // As the user clicks a window that is not in front.
    if (GetForegroundWindow() != window) SetForegroundWindow(window);
    if (!comesToFront(window)) return false;
    typeAlt(letter);
    if (waitFor([&] { return inMenu(window, processId); }, kTakenMs)) return menuOpens(processId);
  }
  return false;
}

// Captions are read up to 63 characters, so a longer one never matches in full.
HWND controlCaptioned(HWND form, const wchar_t* caption) {
  return firstChild(form, [&](HWND child) {
    wchar_t text[64] = {};
    GetWindowTextW(child, text, 64);
    return std::wcscmp(text, caption) == 0;
  });
}

HWND fieldAt(HWND form, POINT place) {
  return firstChild(form, [&](HWND child) {
    if (!hasClass(child, L"Edit")) return false;
    RECT rect = {};
    GetWindowRect(child, &rect);
    // Both corners go from screen to the form's client coordinates, so neither the form's position
    // nor the panel holding the field affects the comparison.
    MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&rect), 2);
    return rect.left == place.x && rect.top == place.y;
  });
}

std::vector<HWND> fieldsOf(HWND form) {
  std::vector<HWND> fields = childrenOf(form);
  std::erase_if(fields, [](HWND child) { return !hasClass(child, L"Edit"); });
  return fields;
}

std::wstring labelStarting(HWND form, const wchar_t* prefix) {
  for (HWND child : childrenOf(form)) {
    if (!hasClass(child, L"Static")) continue;
    std::wstring text = textOf(child);
    if (text.rfind(prefix, 0) == 0) return text;
  }
  return {};
}

std::wstring messageOf(HWND box) {
  const std::vector<HWND> children = childrenOf(box);
  const auto shown = std::find_if(children.rbegin(), children.rend(), [](HWND child) {
    return hasClass(child, L"Static") && GetWindowTextLengthW(child) > 0;
  });
  return shown == children.rend() ? std::wstring() : textOf(*shown);
}

std::wstring textOf(HWND window) {
  // Room for a message box's longest sentence.
  wchar_t text[256] = {};
  SendMessageTimeoutW(window, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                      kStepLimitMs, nullptr);
  return text;
}

HWND focusOf(HWND window) {
  GUITHREADINFO gui = {};
  // The call fails unless cbSize is set first; the zeroed structure then leaves the focus null.
  gui.cbSize = sizeof gui;
  GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &gui);
  return gui.hwndFocus;
}

bool checkedIs(HWND box, bool checked) {
  return (SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED) == checked;
}

}  // namespace e2e
