// What the arguments meant for Qt choose for it, read before Qt is made: the display check must
// look where Qt will look.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace linuxqt {

// The word after the last -NAME or --NAME among Qt's arguments (Qt takes the last one given),
// or nothing when none is given.
std::optional<std::string> qtArgumentValue(const std::vector<std::string>& arguments,
                                           std::string_view name);

}  // namespace linuxqt
