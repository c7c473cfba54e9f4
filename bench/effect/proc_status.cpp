#include "proc_status.h"

#include <sstream>
#include <stdexcept>

namespace effect {

std::uint64_t statusBytes(const std::string& status, const std::string& field) {
  const std::string key = field + ":";
  std::istringstream lines(status);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.compare(0, key.size(), key) != 0) continue;
    std::istringstream words(line.substr(key.size()));
    std::uint64_t kib = 0;
    std::string unit, rest;
    // A sign would wrap around in an unsigned read; a size has none.
    if (line.find('-') == std::string::npos && words >> kib >> unit && unit == "kB" &&
        !(words >> rest)) {
      return kib * 1024;
    }
    throw std::runtime_error("not a size in kB in /proc status: " + line);
  }
  throw std::runtime_error("no " + field + " in /proc status");
}

}  // namespace effect
