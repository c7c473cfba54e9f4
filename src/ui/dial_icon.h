// The application's dial and the menu's quit picture, as pixel data.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace tavorix {

// Quadrant and ink colours of the dial, 0xAARRGGBB.
inline constexpr std::uint32_t kDialRed = 0xFFE32A22;
inline constexpr std::uint32_t kDialGreen = 0xFF2DB34A;
inline constexpr std::uint32_t kDialYellow = 0xFFFFD21F;
inline constexpr std::uint32_t kDialBlue = 0xFF2F6BE0;
inline constexpr std::uint32_t kDialInk = 0xFF202020;

// A size x size round dial, top-left red, top-right green, bottom-right yellow, bottom-left blue,
// with a dark rim, needle and hub; transparent outside the circle, its edge smoothed over one
// pixel. Sizes from 16 upwards read well; the program's icon is 32.
platform::Image dialIcon(int size);

// A size x size red circle crossed by a diagonal bar, transparent around it, its edges smoothed
// over one pixel at any size (16 and up).
platform::Image quitBitmap(int size);

// source drawn over the opaque backdrop, by source's alpha.
platform::Image overBackdrop(const platform::Image& source, std::uint32_t backdrop);

}  // namespace tavorix
