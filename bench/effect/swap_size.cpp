#include "swap_size.h"

#include <stdexcept>

namespace effect {

std::int32_t parseSwapMB(const std::string& text) {
  const bool digitsOnly = !text.empty() && text.size() <= 4 &&
                          text.find_first_not_of("0123456789") == std::string::npos;
  const std::int32_t mb = digitsOnly ? std::stoi(text) : 0;
  if (mb < 1 || mb > kLargestSwapMB) {
    throw std::runtime_error("--swap takes a whole number of MB from 1 to " +
                             std::to_string(kLargestSwapMB) + ", not \"" + text + "\"");
  }
  return mb;
}

}  // namespace effect
