// An icon object: holds one image and yields a native handle the shell can display.
#pragma once

#include <memory>
#include <vector>

#include "platform/types.h"
#include "platform/windowing.h"

namespace toolkit {

class Icon {
 public:
  Icon() = default;
  // Replaces the previous image; a different one gets a handle other than the previous one's.
  void assign(const platform::Image& image) { assign(std::vector<platform::Image>{image}); }
  // The picture at several sizes, the first the one shown where the system shows one size.
  void assign(const std::vector<platform::Image>& sizes);
  const platform::Image& image() const { return sizes_.front(); }
  bool empty() const { return sizes_.empty() || sizes_.front().pixels.empty(); }
  // Null while empty.
  platform::NativeHandle handle() const;

 private:
  std::vector<platform::Image> sizes_{platform::Image{}};
  std::unique_ptr<platform::IconPeer> peer_;
};

}  // namespace toolkit
