// Icon objects: a native icon made anew for every new image.
#include "toolkit/icon.h"

#include "platform/platform.h"

namespace toolkit {

void Icon::assign(const std::vector<platform::Image>& sizes) {
  // The same image keeps its handle, and another gets a handle the old one is not, since both
  // live at once: the tray passes an icon on only when its handle changes.
  if (peer_ && sizes == sizes_) return;
  std::unique_ptr<platform::IconPeer> replaced = std::move(peer_);
  sizes_ = sizes.empty() ? std::vector<platform::Image>{platform::Image{}} : sizes;
  if (!empty()) peer_ = platform::current().windowing().createIconOfSizes(sizes_);
}

platform::NativeHandle Icon::handle() const {
  return peer_ ? peer_->handle() : nullptr;
}

}  // namespace toolkit
