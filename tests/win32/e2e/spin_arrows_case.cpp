// The spin fields' arrows as the screen shows them, before and after the field takes the focus.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "cases.h"
#include "check.h"
#include "controls.h"
#include "input.h"
#include "picture.h"
#include "program.h"
#include "tray.h"

namespace e2e {

namespace {

// The arrows stand in the right edge of the field's client area, as wide as a scroll arrow.
RECT arrowsArea(HWND field) {
  RECT client = {};
  GetClientRect(field, &client);
  MapWindowPoints(field, nullptr, reinterpret_cast<POINT*>(&client), 2);
  client.left = client.right - GetSystemMetrics(SM_CXVSCROLL) + 2;
  return client;
}

bool dark(COLORREF colour) {
  return GetRValue(colour) < 64 && GetGValue(colour) < 64 && GetBValue(colour) < 64;
}

int differing(const std::vector<COLORREF>& before, const std::vector<COLORREF>& after) {
  if (before.size() != after.size()) return static_cast<int>(std::max(before.size(), after.size()));
  int count = 0;
  for (size_t i = 0; i < before.size(); ++i) count += before[i] != after[i] ? 1 : 0;
  return count;
}

// A click in the left half of the field, where its text is, away from the arrows.
void clickIntoText(HWND field) {
  RECT box = {};
  GetWindowRect(field, &box);
  movePointerTo({box.left + 6, (box.top + box.bottom) / 2});
  INPUT press[2] = {};
  press[0].type = press[1].type = INPUT_MOUSE;
  press[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  press[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(2, press, sizeof press[0]);
}

}  // namespace

// Each field's arrows show the same pixels before a click into its text, right after it, and
// over a blink of the caret that the click put there.
int spinArrows(const std::wstring& programPath, const std::wstring&) {
  Program program(programPath);
  HWND window = startedWindow(program);
  if (window == nullptr) return 1;
  checkShownInFront(window);
  const std::vector<HWND> fields = fieldsOf(window);
  check(fields.size() == 6, "the form has its six spin fields");
  // The first status tick repaints the labels; the arrows are pictured once it has passed.
  Sleep(1500);
  for (HWND field : fields) {
    const RECT area = arrowsArea(field);
    const std::vector<COLORREF> before = screenPixels(area);
    const auto arrowInk = std::count_if(before.begin(), before.end(), dark);
    std::printf(
        "arrows of field %p (its class paints with the parent's clipping: %s): %ld dark pixels of "
        "%zu\n",
        static_cast<void*>(field),
        (GetClassLongPtrW(field, GCL_STYLE) & CS_PARENTDC) != 0 ? "yes" : "no",
        static_cast<long>(arrowInk), before.size());
    check(arrowInk >= 6, "the arrows are drawn before the click");
    bool focused = false;
    for (int attempt = 0; attempt < 3 && !focused; ++attempt) {
      clickIntoText(field);
      focused = waitFor([&] { return focusOf(window) == field; }, kStepLimitMs / 3);
    }
    check(focused, "a click into the text puts the focus in the field");
    // The caret blinks twice a second: pictures over a second see it shown and hidden.
    int worst = 0;
    for (int picture = 0; picture < 6; ++picture) {
      Sleep(200);
      worst = std::max(worst, differing(before, screenPixels(area)));
    }
    std::printf("pixels of the arrows changed after the click: at most %d\n", worst);
    check(worst == 0, "the arrows keep their pixels after a click into the field");
  }
  checkCloseEnds(program, window, "WM_CLOSE ends the program with status 0");
  return 0;
}

}  // namespace e2e
