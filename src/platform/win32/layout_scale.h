// Screen scale, decided here and nowhere else. The toolkit holds every place, size and font height
// in layout units of 96 dpi, and the Windows backend maps them: each window it makes or lays out
// anew is placed in device pixels through its form's scale, and every point it reports (a
// pointer's place in a control, the client point under the pointer) is mapped back to layout
// units, so that the toolkit's pointer rules (the link labels' among them) find the same control
// at any dpi. Only the window's place on the screen stays in screen pixels, as stored.
#pragma once

#include <windows.h>

#include "platform/types.h"

namespace win32 {

class LayoutScale {
 public:
  static constexpr int kLayoutDpi = 96;

  explicit LayoutScale(int dpi = kLayoutDpi);
  int dpi() const { return dpi_; }

  // A length or a coordinate in pixels, rounded to the nearest (halves away from zero).
  int toDevice(int units) const;
  // Each of the four edges scaled once and the size their difference, so that controls that
  // touch in layout units touch on the screen too.
  RECT toDevice(const platform::Rect& bounds) const;
  POINT toDevice(platform::Point units) const;
  // The layout coordinate of the pixel: the last u whose toDevice(u) is not past it, so that a
  // pixel lies in a scaled box exactly when its layout point lies in the box.
  int toLayout(int pixels) const;
  platform::Point toLayout(POINT pixels) const;

 private:
  int dpi_;
};

}  // namespace win32
