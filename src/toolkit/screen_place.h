// Where a window goes when it is shown: a window mostly off the screens (settings saved on a
// larger or a second monitor) comes back wholly into the nearest screen's work area; one with
// half of it or more on the screens stays exactly where it is.
#pragma once

#include <vector>

#include "platform/types.h"

namespace toolkit {

// The place for a window at `window`, given the screens' work areas (none: the system places
// windows itself, and the window stays). The nearest work area is the one holding most of the
// window, or, holding none of it, the one closest to it; a window larger than the area keeps to
// its top-left.
platform::Point placeOnScreens(const platform::Rect& window,
                               const std::vector<platform::Rect>& workAreas);

}  // namespace toolkit
