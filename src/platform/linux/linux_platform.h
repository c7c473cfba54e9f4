// The Linux platforms: with Qt's windows, tray and loop, and without any of them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace linuxqt {

// Qt started with toolkitArguments after the program's name, the Run key's value for the program
// kept as the autostart entry. Throws std::invalid_argument for an argument Qt does not take,
// std::runtime_error when there is no display to open.
std::unique_ptr<platform::Platform> createLinuxPlatform(
    const platform::AutoLaunchValue& autoLaunch, const std::vector<std::string>& toolkitArguments);

// The options of Qt's application objects documented for Qt 6, which Qt reads with two dashes
// as with one, in the spelling of Launcher::toolkitOptions: those that take a value read it as
// the next word, and only the "=" ones have it joined.
std::vector<std::string> qtOptions();

// No Qt application, no display, no bus: /proc, the virtual memory and the hive read only.
std::unique_ptr<platform::Platform> createWindowlessLinuxPlatform();

}  // namespace linuxqt
