// Qt's arguments read as Qt reads them: one dash or two, the value the next word.
#include "platform/linux/qt_arguments.h"

namespace linuxqt {

std::optional<std::string> qtArgumentValue(const std::vector<std::string>& arguments,
                                           std::string_view name) {
  std::optional<std::string> value;
  for (std::size_t i = 0; i + 1 < arguments.size(); ++i) {
    std::string_view argument = arguments[i];
    if (argument.starts_with("--")) argument.remove_prefix(1);
    if (argument.starts_with('-') && argument.substr(1) == name) value = arguments[++i];
  }
  return value;
}

}  // namespace linuxqt
