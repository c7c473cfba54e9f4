// The program's windows found by class, its controls by caption, place or text, and what they
// show, read across the process boundary.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "check.h"

namespace e2e {

constexpr wchar_t kFormClass[] = L"TavorixForm";
constexpr wchar_t kApplicationClass[] = L"TavorixApplication";
constexpr wchar_t kMenuClass[] = L"#32768";
// Message boxes, the error box and the question box among them.
constexpr wchar_t kBoxClass[] = L"#32770";

// The spin fields on Panel1, which sits at 3, 0: RAM1 at 150, 34, Interval at 150, 74, RAM3 at
// 150, 114.
constexpr POINT kRam1Place = {153, 34};
constexpr POINT kIntervalPlace = {153, 74};
constexpr POINT kRam3Place = {153, 114};

// A top-level window of the process by its class; null while there is none.
HWND findWindow(const wchar_t* windowClass, DWORD processId, bool visibleOnly);
// Whether a pop-up menu of the process is shown, or has gone, within the limit (the step's unless
// told).
bool menuOpens(DWORD processId, DWORD limitMs = kStepLimitMs);
bool menuCloses(DWORD processId, DWORD limitMs = kStepLimitMs);
// Whether the window is hidden, or in the foreground, within the step's limit.
bool becomesHidden(HWND window);
bool comesToFront(HWND window);
// Alt and the letter typed into the window in front until the program opens a menu, within the
// step's limit. Right after a box of the program closes, the window manager may still be moving
// the keyboard focus: Wine can put its desktop in front after the window had it back, and a chord
// typed then opens nothing. The window is brought to the front again, as the user would click it,
// and the chord typed again, only once the program has had time to take the keys without starting
// a menu.
bool menuOpensOnAlt(HWND window, DWORD processId, WORD letter);

// A control of the form found by its caption, on the form or on one of its panels.
HWND controlCaptioned(HWND form, const wchar_t* caption);
// A spin field's edit box, found by its place in the form's client area.
HWND fieldAt(HWND form, POINT place);
// Every window below the form, panels and what they hold, in the system's order.
std::vector<HWND> childrenOf(HWND form);
// Every spin field's edit box, in the system's order.
std::vector<HWND> fieldsOf(HWND form);
// The text of the form's label that starts with prefix; empty while there is none.
std::wstring labelStarting(HWND form, const wchar_t* prefix);
// The text a message box shows (its last static control with a text; the first is its icon).
std::wstring messageOf(HWND box);

// The text of a control of another process (GetWindowText gives only its creation caption).
std::wstring textOf(HWND window);
HWND focusOf(HWND window);
bool checkedIs(HWND box, bool checked);

}  // namespace e2e
