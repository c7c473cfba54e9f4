// Our own pixel font for the digits 0 to 9, drawn pixel for pixel so that small icons stay sharp.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace tavorix {

inline constexpr int kDigitWidth = 6;
inline constexpr int kDigitHeight = 10;
// Blank columns between two digits of a number.
inline constexpr int kDigitGap = 1;
// The image size the pixel font is made for.
inline constexpr int kPixelFontImageSize = 16;

// Sets the pixels of digit (0 to 9) whose top-left corner is at (left, top) to argb; pixels that
// fall outside the image are skipped.
void drawDigit(platform::Image& image, int digit, int left, int top, std::uint32_t argb);

// Width in pixels of a non-negative number written in this font.
int numberWidth(int number);

// Writes a non-negative number centred in the image. In a 16-pixel image the digits are the pixel
// font's; in a larger one they are drawn anew in a font of that size (the same strokes, as wide
// again as the image is, edges smoothed over the image's opaque pixels), never stretched.
void drawNumberCentred(platform::Image& image, int number, std::uint32_t argb);

}  // namespace tavorix
