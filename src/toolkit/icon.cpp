// Icon objects: a native icon made anew for every image.
#include "toolkit/icon.h"

#include "platform/platform.h"

namespace toolkit {

void Icon::assign(const platform::Image& image) {
  image_ = image;
  peer_.reset();
  if (!empty()) peer_ = platform::current().windowing().createIcon(image_);
}

platform::NativeHandle Icon::handle() const {
  return peer_ ? peer_->handle() : nullptr;
}

}  // namespace toolkit
