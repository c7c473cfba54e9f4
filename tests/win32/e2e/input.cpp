#include "input.h"

#include <cstring>
#include <string>
#include <vector>

#include "check.h"
#include "controls.h"

namespace e2e {

namespace {

INPUT key(WORD code, bool up) {
  INPUT stroke = {};
  stroke.type = INPUT_KEYBOARD;
  stroke.ki.wVk = code;
  if (up) stroke.ki.dwFlags = KEYEVENTF_KEYUP;
  return stroke;
}

void send(std::vector<INPUT> inputs) {
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof inputs[0]);
}

// Home, then Shift+End: the whole text of the field with the focus selected.
void selectToEnd() {
  send({key(VK_HOME, false), key(VK_HOME, true), key(VK_SHIFT, false), key(VK_END, false),
        key(VK_END, true), key(VK_SHIFT, true)});
}

}  // namespace

void typeAlt(WORD letter) {
  send({key(VK_MENU, false), key(letter, false), key(letter, true), key(VK_MENU, true)});
}

void typeKeys(const char* keys) {
  for (const char* each = keys; *each != '\0'; ++each) {
    const WORD code = static_cast<WORD>(*each);
    send({key(code, false), key(code, true)});
  }
}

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

void movePointerTo(POINT screen) {
  INPUT move = {};
  move.type = INPUT_MOUSE;
  move.mi.dx = MulDiv(screen.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
  move.mi.dy = MulDiv(screen.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
  move.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  SendInput(1, &move, sizeof move);
}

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

}  // namespace e2e
