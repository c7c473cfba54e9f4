// Layout units to device pixels and back, by the dpi of the form.
#include "platform/win32/layout_scale.h"

#include <stdexcept>

namespace win32 {

LayoutScale::LayoutScale(int dpi) : dpi_(dpi) {
  if (dpi < kLayoutDpi / 4 || dpi > kLayoutDpi * 8) {
    throw std::runtime_error("the screen reports a dpi of " + std::to_string(dpi));
  }
}

int LayoutScale::toDevice(int units) const {
  const long long scaled = static_cast<long long>(units) * dpi_;
  const long long half = kLayoutDpi / 2;
  return static_cast<int>(scaled >= 0 ? (scaled + half) / kLayoutDpi
                                      : -((-scaled + half) / kLayoutDpi));
}

RECT LayoutScale::toDevice(const platform::Rect& bounds) const {
  return {toDevice(bounds.left), toDevice(bounds.top), toDevice(bounds.left + bounds.width),
          toDevice(bounds.top + bounds.height)};
}

POINT LayoutScale::toDevice(platform::Point units) const {
  return {toDevice(units.x), toDevice(units.y)};
}

int LayoutScale::toLayout(int pixels) const {
  // A first guess within one unit, then the exact answer of the rounding above.
  int units = static_cast<int>(static_cast<long long>(pixels) * kLayoutDpi / dpi_);
  while (toDevice(units) > pixels) --units;
  while (toDevice(units + 1) <= pixels) ++units;
  return units;
}

platform::Point LayoutScale::toLayout(POINT pixels) const {
  return {toLayout(pixels.x), toLayout(pixels.y)};
}

}  // namespace win32
