// Pixel images made into icons and menu bitmaps.
#pragma once

#include <windows.h>

#include "platform/types.h"
#include "platform/win32/handles.h"
#include "platform/windowing.h"

namespace win32 {

// A 32-bit top-down DIB section with the image's pixels; null for an empty image.
UniqueBitmap makeBitmap(const platform::Image& image);
// An icon with the image's colours and a mask from its alpha channel; null for an empty image.
UniqueIcon makeIcon(const platform::Image& image);

class Win32Icon : public platform::IconPeer {
 public:
  explicit Win32Icon(UniqueIcon icon) : icon_(std::move(icon)) {}
  platform::NativeHandle handle() const override { return icon_.get(); }

 private:
  UniqueIcon icon_;
};

}  // namespace win32
