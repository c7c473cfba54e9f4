// Icons from 0xAARRGGBB pixel data; the handle is the peer itself, known to the windowing.
#include "platform/linux/icon.h"

#include "platform/linux/appearance.h"
#include "platform/linux/windowing.h"

namespace linuxqt {

LinuxIcon::LinuxIcon(LinuxWindowing& windowing, const std::vector<platform::Image>& sizes)
    : windowing_(windowing), icon_(toQIcon(sizes)) {}

LinuxIcon::~LinuxIcon() {
  windowing_.forgetIcon(handle());
}

}  // namespace linuxqt
