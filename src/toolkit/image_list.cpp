// Image lists.
#include "toolkit/image_list.h"

namespace toolkit {

const std::vector<platform::Image>& ImageList::sizes(int index) const {
  // A negative index wraps to a huge one and is refused by at() like any other.
  return images_.at(static_cast<std::size_t>(index));
}

void ImageList::getIcon(int index, Icon& icon) const {
  icon.assign(sizes(index));
}

}  // namespace toolkit
