// An icon object: holds one image and yields a native handle the shell can display.
#pragma once

#include <memory>

#include "platform/types.h"
#include "platform/windowing.h"

namespace toolkit {

class Icon {
 public:
  Icon() = default;
  // Replaces the previous image; a different one gets a handle other than the previous one's.
  void assign(const platform::Image& image);
  const platform::Image& image() const { return image_; }
  bool empty() const { return image_.pixels.empty(); }
  // Null while empty.
  platform::NativeHandle handle() const;

 private:
  platform::Image image_;
  std::unique_ptr<platform::IconPeer> peer_;
};

}  // namespace toolkit
