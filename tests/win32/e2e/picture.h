// Pictures of the screen, taken by ImageMagick's import from the display Wine draws on.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace e2e {

// The screen's area around `shown` into `file`; checks that import starts.
void takePicture(RECT shown, const std::wstring& file);

// The screen's pixels in the area, row by row: another process's window gives no pixels of its
// own, so they are copied from the screen.
std::vector<COLORREF> screenPixels(RECT area);

}  // namespace e2e
