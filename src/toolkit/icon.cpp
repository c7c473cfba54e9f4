// Icon objects: a native icon made anew for every new image.
#include "toolkit/icon.h"

#include "platform/platform.h"

namespace toolkit {

void Icon::assign(const platform::Image& image) {
  // The same image keeps its handle, and another gets a handle the old one is not, since both
  // live at once: the tray passes an icon on only when its handle changes.
  if (peer_ && image == image_) return;
  std::unique_ptr<platform::IconPeer> replaced = std::move(peer_);
  image_ = image;
  if (!empty()) peer_ = platform::current().windowing().createIcon(image_);
}

platform::NativeHandle Icon::handle() const {
  return peer_ ? peer_->handle() : nullptr;
}

}  // namespace toolkit
