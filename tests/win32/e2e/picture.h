// Pictures of the screen, taken by ImageMagick's import from the display Wine draws on.
#pragma once

#include <windows.h>

#include <string>

namespace e2e {

// The screen's area around `shown` into `file`; checks that import starts.
void takePicture(RECT shown, const std::wstring& file);

}  // namespace e2e
