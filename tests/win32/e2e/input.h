// The keyboard and the mouse as a user works them: input sent to the window in the foreground.
#pragma once

#include <windows.h>

namespace e2e {

// Alt and a letter as the keyboard gives them.
void typeAlt(WORD letter);
// Each character pressed and let go as a key of that virtual-key code.
void typeKeys(const char* keys);
// A left click in the middle of a window, as the mouse gives it.
void clickOn(HWND window);
// The pointer moved to a point of the screen, as the mouse moves it.
void movePointerTo(POINT screen);

// A click into the field of the shown window, all its text selected, then the digits typed;
// checks that the click focused the field and, as `what`, that the field then reads the digits.
void typeInto(HWND window, HWND field, const char* digits, const char* what);

}  // namespace e2e
