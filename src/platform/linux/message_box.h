// The modal error box.
#pragma once

#include <string>

#include "platform/windowing.h"

namespace linuxqt {

// Returns once the user has closed it; the event loop, and so the timers, go on meanwhile.
void showMessageBox(const std::string& text, const std::string& caption,
                    platform::MessageIcon icon);

}  // namespace linuxqt
