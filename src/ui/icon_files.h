// Images as file contents for the build: a Windows icon resource and a PNG. No compression, so the
// encoder stays a few lines; the files are small icons.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/types.h"

namespace tavorix {

using Bytes = std::vector<std::uint8_t>;

// How an icon image is stored: 32-bit BGRA, 256 colours for shells and displays of 8 bits, or a
// PNG file (32-bit RGBA), the form the shells since Windows Vista read for the 256-pixel image.
enum class IcoColours { kTrueColour, kPalette256, kPng };

struct IcoImage {
  platform::Image image;
  IcoColours colours = IcoColours::kTrueColour;
};

// A .ico holding each image (square, 1 to 256 pixels) as a bitmap with its AND mask. A true-colour
// image keeps its alpha and masks the pixels whose alpha is 0. A 256-colour image has no alpha: a
// pixel at least half opaque keeps its colour, the others are masked and black (index 0), so that
// the mask alone makes them transparent; more than 255 colours is an error.
Bytes icoFile(const std::vector<IcoImage>& images);

// An 8-bit RGBA PNG, its pixel data in stored (uncompressed) deflate blocks.
Bytes pngFile(const platform::Image& image);

// The checksums the PNG carries: CRC-32 of each chunk, Adler-32 of the zlib stream.
std::uint32_t crc32(std::span<const std::uint8_t> bytes);
std::uint32_t adler32(std::span<const std::uint8_t> bytes);

}  // namespace tavorix
