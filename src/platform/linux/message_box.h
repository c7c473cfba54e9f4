// The modal error box and the Yes/No question.
#pragma once

#include <string>

#include "platform/windowing.h"

namespace linuxqt {

// Returns once the user has closed it; the event loop, and so the timers, go on meanwhile.
void showMessageBox(const std::string& text, const std::string& caption,
                    platform::MessageIcon icon);

// Yes and No, No the default and Escape's answer; true only for Yes.
bool askYesNo(const std::string& question, const std::string& caption);

}  // namespace linuxqt
