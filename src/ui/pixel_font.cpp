#include "ui/pixel_font.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>
#include <vector>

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

// The glyphs' centre lines in the pixel font's cell (x 0 to 6, y 0 to 10), each a polyline: the
// strokes of the larger sizes, upright ones as wide as two of the cell's pixels, level ones one.
struct Stroke {
  std::vector<std::pair<double, double>> points;
};

const std::vector<Stroke> kStrokes[10] = {
    {{{{2, .5}, {4, .5}, {5, 1.5}, {5, 8.5}, {4, 9.5}, {2, 9.5}, {1, 8.5}, {1, 1.5}, {2, .5}}}},
    {{{{1, 2.5}, {3, .5}, {3, 9.5}}}, {{{1, 9.5}, {5, 9.5}}}},
    {{{{1, 1.5}, {2, .5}, {4, .5}, {5, 1.5}, {5, 3.5}, {1, 8.5}, {1, 9.5}, {5, 9.5}}}},
    {{{{1, 1.5}, {2, .5}, {4, .5}, {5, 1.5}, {5, 3.5}, {4, 4.5}, {3, 4.5}}},
     {{{4, 4.5}, {5, 5.5}, {5, 8.5}, {4, 9.5}, {2, 9.5}, {1, 8.5}}}},
    {{{{5, 9.5}, {5, .5}, {1, 4.5}, {1, 5.5}, {5, 5.5}}}},
    {{{{5, .5}, {1, .5}, {1, 3.5}, {4, 3.5}, {5, 4.5}, {5, 8.5}, {4, 9.5}, {2, 9.5}, {1, 8.5}}}},
    {{{{4, .5},
       {2, 1.5},
       {1, 3.5},
       {1, 8.5},
       {2, 9.5},
       {4, 9.5},
       {5, 8.5},
       {5, 5.5},
       {4, 4.5},
       {1, 4.5}}}},
    {{{{1, .5}, {5, .5}, {5, 1.5}, {2, 9.5}}}},
    {{{{2, .5}, {4, .5}, {5, 1.5}, {5, 3.5}, {4, 4.5}, {2, 4.5}, {1, 3.5}, {1, 1.5}, {2, .5}}},
     {{{2, 4.5}, {1, 5.5}, {1, 8.5}, {2, 9.5}, {4, 9.5}, {5, 8.5}, {5, 5.5}, {4, 4.5}}}},
    {{{{5, 5.5},
       {2, 5.5},
       {1, 4.5},
       {1, 1.5},
       {2, .5},
       {4, .5},
       {5, 1.5},
       {5, 7.5},
       {4, 8.5},
       {2, 9.5}}}},
};

// Whether a point of the cell lies on a stroke of the digit: within a pen one pixel wide each
// side across and half a pixel up and down, as the pixel font's strokes are.
bool onStroke(int digit, double x, double y) {
  for (const Stroke& stroke : kStrokes[digit]) {
    for (std::size_t i = 0; i + 1 < stroke.points.size(); ++i) {
      const auto [ax, ay] = stroke.points[i];
      const auto [bx, by] = stroke.points[i + 1];
      const double dx = bx - ax, dy = by - ay;
      const double length = dx * dx + dy * dy;
      const double along =
          length == 0 ? 0 : std::clamp(((x - ax) * dx + (y - ay) * dy) / length, 0.0, 1.0);
      const double offX = (x - (ax + along * dx)) / 1.0;
      const double offY = (y - (ay + along * dy)) / 0.5;
      if (offX * offX + offY * offY <= 1.0) return true;
    }
  }
  return false;
}

constexpr int kSamplesPerSide = 4;

std::uint32_t blend(std::uint32_t ink, std::uint32_t under, int covered, int all) {
  const auto mix = [&](int shift) {
    const std::uint32_t a = (ink >> shift) & 0xFF, b = (under >> shift) & 0xFF;
    return (a * covered + b * (all - covered) + all / 2) / all;
  };
  return 0xFF000000u | mix(16) << 16 | mix(8) << 8 | mix(0);
}

// The digit drawn in a cell `scale` times the pixel font's, its top-left corner at (left, top).
void drawScaledDigit(platform::Image& image, int digit, double left, double top, double scale,
                     std::uint32_t argb) {
  const int firstX = std::max(0, static_cast<int>(std::floor(left)));
  const int lastX =
      std::min(image.width - 1, static_cast<int>(std::ceil(left + kDigitWidth * scale)));
  const int firstY = std::max(0, static_cast<int>(std::floor(top)));
  const int lastY =
      std::min(image.height - 1, static_cast<int>(std::ceil(top + kDigitHeight * scale)));
  constexpr int kAll = kSamplesPerSide * kSamplesPerSide;
  for (int y = firstY; y <= lastY; ++y) {
    for (int x = firstX; x <= lastX; ++x) {
      int covered = 0;
      for (int sy = 0; sy < kSamplesPerSide; ++sy) {
        for (int sx = 0; sx < kSamplesPerSide; ++sx) {
          const double cellX = (x + (sx + 0.5) / kSamplesPerSide - left) / scale;
          const double cellY = (y + (sy + 0.5) / kSamplesPerSide - top) / scale;
          covered += onStroke(digit, cellX, cellY) ? 1 : 0;
        }
      }
      if (covered == 0) continue;
      std::uint32_t& pixel = image.pixels[static_cast<std::size_t>(y * image.width + x)];
      pixel = blend(argb, pixel, covered, kAll);
    }
  }
}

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
  if (image.width > kPixelFontImageSize) {
    const double scale = static_cast<double>(image.width) / kPixelFontImageSize;
    // Each figure starts on a whole pixel, with a whole blank column at least between two.
    const int pitch = static_cast<int>(std::ceil(kDigitWidth * scale)) +
                      static_cast<int>(std::ceil(kDigitGap * scale));
    const std::string figures = std::to_string(number);
    const double width =
        static_cast<double>(pitch) * static_cast<int>(figures.size() - 1) + kDigitWidth * scale;
    int left = static_cast<int>(std::lround((image.width - width) / 2));
    const double top = (image.height - kDigitHeight * scale) / 2;
    for (const char figure : figures) {
      drawScaledDigit(image, figure - '0', left, top, scale, argb);
      left += pitch;
    }
    return;
  }
  int left = (image.width - numberWidth(number)) / 2;
  const int top = (image.height - kDigitHeight) / 2;
  for (const char figure : std::to_string(number)) {
    drawDigit(image, figure - '0', left, top, argb);
    left += kDigitWidth + kDigitGap;
  }
}

}  // namespace tavorix
