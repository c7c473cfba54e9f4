/*
 * Writes non-negative numbers into an image by stamping 6 x 10 digit patterns straight into its
 * pixel array. drawNumberCentred measures the number with numberWidth, works out the top-left
 * corner and hands the decimal digits one by one to drawDigit, which clips them to the image.
 * Pixels without ink are left as they were, so the caller fills the background first.
 */
#include "ui/pixel_font.h"

#include <cassert>
#include <string>

namespace tavorix {

namespace {

// '#' is ink. Upright strokes are two pixels wide so the figures survive a small tray icon.
constexpr const char* kGlyphs[10][kDigitHeight] = {
    {".####.", "##..##", "##..##", "##..##", "##..##", "##..##", "##..##", "##..##", "##..##",
     ".####."},
    {"..##..", ".###..", "####..", "..##..", "..##..", "..##..", "..##..", "..##..", "..##..",
     "######"},
    {".####.", "##..##", "....##", "....##", "...##.", "..##..", ".##...", "##....", "##....",
     "######"},
    {".####.", "##..##", "....##", "....##", "..###.", "....##", "....##", "....##", "##..##",
     ".####."},
    {"....##", "...###", "..####", ".##.##", "##..##", "######", "....##", "....##", "....##",
     "....##"},
    {"######", "##....", "##....", "#####.", "....##", "....##", "....##", "....##", "##..##",
     ".####."},
    {"..###.", ".##...", "##....", "##....", "#####.", "##..##", "##..##", "##..##", "##..##",
     ".####."},
    {"######", "....##", "....##", "...##.", "...##.", "..##..", "..##..", ".##...", ".##...",
     ".##..."},
    {".####.", "##..##", "##..##", "##..##", ".####.", "##..##", "##..##", "##..##", "##..##",
     ".####."},
    {".####.", "##..##", "##..##", "##..##", "##..##", ".#####", "....##", "....##", "...##.",
     ".###.."},
};

}  // namespace

void drawDigit(platform::Image& image, int digit, int left, int top, std::uint32_t argb) {
  assert(digit >= 0 && digit <= 9);
  for (int row = 0; row < kDigitHeight; ++row) {
    const int y = top + row;
    if (y < 0 || y >= image.height) continue;
    for (int column = 0; column < kDigitWidth; ++column) {
      const int x = left + column;
      // Without the test on x, a pixel past the right edge would land at the start of the next
      // row, since rows lie end to end in the array.
      if (x < 0 || x >= image.width || kGlyphs[digit][row][column] != '#') continue;
      image.pixels[static_cast<std::size_t>(y * image.width + x)] = argb;
    }
  }
}

int numberWidth(int number) {
  assert(number >= 0);
  const int digits = static_cast<int>(std::to_string(number).size());
  // Gaps lie only between digits: 12 takes 2 * 6 + 1 = 13 pixels, 7 takes 6.
  return digits * kDigitWidth + (digits - 1) * kDigitGap;
}

void drawNumberCentred(platform::Image& image, int number, std::uint32_t argb) {
  // In a 16-pixel image 12 starts at (16 - 13) / 2 = 1. A three-digit number is 20 wide and starts
  // at -2, so drawDigit cuts it on both sides.
  int left = (image.width - numberWidth(number)) / 2;
  const int top = (image.height - kDigitHeight) / 2;
  for (const char figure : std::to_string(number)) {
    drawDigit(image, figure - '0', left, top, argb);
    left += kDigitWidth + kDigitGap;
  }
}

}  // namespace tavorix
