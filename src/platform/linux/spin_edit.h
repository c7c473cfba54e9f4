// The spin field peer: an edit with two arrow buttons at its right edge. Typing, keys, focus and
// the buttons are reported; bounds, clamping and repeat are the toolkit's.
#pragma once

#include <memory>

#include "platform/linux/controls.h"

namespace linuxqt {

std::unique_ptr<WidgetPeer> makeSpinEdit(QWidget* parent, const platform::ControlSpec& description,
                                         platform::ControlListener& listener, int hintHidePause);

}  // namespace linuxqt
