// Plain values that cross the platform interface: geometry, colours, images, fonts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct Point {
  int x = 0;
  int y = 0;
  bool operator==(const Point&) const = default;
};

struct Rect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool operator==(const Rect&) const = default;
};

// 0x00BBGGRR: red in the lowest byte.
using Color = std::uint32_t;

// Pixels row by row from the top, each 0xAARRGGBB.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;

  std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
  bool operator==(const Image&) const = default;
};

// Height is in pixels; a negative height is the character height without the internal leading.
struct Font {
  std::string face = "MS Sans Serif";
  int height = -11;
  bool bold = false;
  bool underline = false;
  Color color = 0x000000;
  bool operator==(const Font&) const = default;
};

enum class Cursor { Default, HandPoint, Help };

// Opaque native handle (a window, an icon); never dereferenced above the backend.
using NativeHandle = void*;

}  // namespace platform
