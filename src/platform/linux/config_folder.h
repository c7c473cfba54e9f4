// Where the user's configuration files live.
#pragma once

#include <string>

namespace linuxqt {

// $XDG_CONFIG_HOME when it is an absolute path, else ~/.config. Throws std::runtime_error when
// neither is known.
std::string configFolder();

}  // namespace linuxqt
