#include "ui/dial_icon.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <functional>

namespace tavorix {

namespace {

constexpr int kSamplesPerSide = 4;
constexpr double kPi = 3.14159265358979323846;
constexpr std::uint32_t kQuitRed = 0xFFE01B1B;

// Colour (0xAARRGGBB, alpha 0 or 255) of a point given relative to the image's centre.
using Shape = std::function<std::uint32_t(double x, double y)>;

std::uint32_t channel(std::uint32_t argb, int shift) {
  return (argb >> shift) & 0xFF;
}

// Averages a grid of samples per pixel: edges get one pixel of smoothing, while a boundary lying on
// the pixel grid (the quadrants meet at the centre) stays hard.
platform::Image render(int size, const Shape& shape) {
  platform::Image image{size, size,
                        std::vector<std::uint32_t>(static_cast<std::size_t>(size) * size)};
  const double centre = size / 2.0;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      std::uint32_t red = 0, green = 0, blue = 0, covered = 0;
      for (int sy = 0; sy < kSamplesPerSide; ++sy) {
        for (int sx = 0; sx < kSamplesPerSide; ++sx) {
          const double px = x + (sx + 0.5) / kSamplesPerSide - centre;
          const double py = y + (sy + 0.5) / kSamplesPerSide - centre;
          const std::uint32_t sample = shape(px, py);
          if (channel(sample, 24) == 0) continue;
          red += channel(sample, 16);
          green += channel(sample, 8);
          blue += channel(sample, 0);
          ++covered;
        }
      }
      if (covered == 0) continue;
      const std::uint32_t all = kSamplesPerSide * kSamplesPerSide;
      const std::uint32_t alpha = (covered * 255 + all / 2) / all;
      const auto mean = [covered](std::uint32_t sum) { return (sum + covered / 2) / covered; };
      image.pixels[static_cast<std::size_t>(y * size + x)] =
          alpha << 24 | mean(red) << 16 | mean(green) << 8 | mean(blue);
    }
  }
  return image;
}

// Distance of (x, y) from the segment from the origin to (tipX, tipY).
double distanceToSegment(double x, double y, double tipX, double tipY) {
  const double along = std::clamp((x * tipX + y * tipY) / (tipX * tipX + tipY * tipY), 0.0, 1.0);
  return std::hypot(x - along * tipX, y - along * tipY);
}

}  // namespace

platform::Image dialIcon(int size) {
  assert(size >= 8);
  const double radius = size / 2.0 - 0.1;
  const double rim = std::max(1.4, size / 20.0);
  const double hub = std::max(1.5, size / 12.0);
  const double needleHalfWidth = std::max(0.75, size / 32.0);
  // The needle leans right of twelve o'clock, into the green.
  const double needleAngle = kPi / 3;
  const double tipX = std::sin(needleAngle) * radius * 0.72;
  const double tipY = -std::cos(needleAngle) * radius * 0.72;
  return render(size, [=](double x, double y) -> std::uint32_t {
    const double distance = std::hypot(x, y);
    if (distance > radius) return 0;
    if (distance > radius - rim || distance <= hub ||
        distanceToSegment(x, y, tipX, tipY) <= needleHalfWidth)
      return kDialInk;
    if (y < 0) return x < 0 ? kDialRed : kDialGreen;
    return x < 0 ? kDialBlue : kDialYellow;
  });
}

platform::Image quitBitmap(int size) {
  assert(size >= 8);
  // Measures of the 16 px picture, in sixteenths of the side.
  const double unit = size / 16.0;
  const double outer = 7.5 * unit;
  const double inner = 5.3 * unit;
  const double barHalfWidth = 1.2 * unit;
  return render(size, [=](double x, double y) -> std::uint32_t {
    const double distance = std::hypot(x, y);
    if (distance > outer) return 0;
    // The bar runs from top left to bottom right, along y = x.
    if (distance > inner || std::abs(x - y) / std::sqrt(2.0) <= barHalfWidth) return kQuitRed;
    return 0;
  });
}

platform::Image overBackdrop(const platform::Image& source, std::uint32_t backdrop) {
  platform::Image result = source;
  for (std::uint32_t& pixel : result.pixels) {
    const std::uint32_t alpha = channel(pixel, 24);
    const auto mix = [&](int shift) {
      return (channel(pixel, shift) * alpha + channel(backdrop, shift) * (255 - alpha) + 127) / 255;
    };
    pixel = 0xFF000000u | mix(16) << 16 | mix(8) << 8 | mix(0);
  }
  return result;
}

}  // namespace tavorix
