// The configuration folder from the environment.
#include "platform/linux/config_folder.h"

#include <cstdlib>
#include <stdexcept>

namespace linuxqt {

std::string configFolder() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is invalid and ignored.
  if (config != nullptr && config[0] == '/') return config;
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] != '/') {
    throw std::runtime_error("cannot find the configuration folder: HOME is not set");
  }
  return std::string(home) + "/.config";
}

}  // namespace linuxqt
