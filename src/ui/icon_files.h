// Images as file contents for the build: a Windows icon resource and a PNG. The PNG's pixel data
// goes through a zlib stream maker given by the caller: the build tool deflates with zlib, and
// without one the data is stored as it is, so that this file needs no library.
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

// A zlib stream (RFC 1950 framing) of the bytes given.
using ZlibStreamMaker = Bytes (*)(const Bytes& raw);
// Stored, uncompressed deflate blocks.
Bytes storedZlib(const Bytes& raw);

// A .ico holding each image (square, 1 to 256 pixels) as a bitmap with its AND mask. A true-colour
// image keeps its alpha and masks the pixels whose alpha is 0. A 256-colour image has no alpha: a
// pixel at least half opaque keeps its colour, the others are masked and black (index 0), so that
// the mask alone makes them transparent; more than 255 colours is an error.
// A PNG image's data is made into a stream by zlib.
Bytes icoFile(const std::vector<IcoImage>& images, ZlibStreamMaker zlib = storedZlib);

// An 8-bit RGBA PNG, its pixel data made into a stream by zlib.
Bytes pngFile(const platform::Image& image, ZlibStreamMaker zlib = storedZlib);

// The checksums the PNG carries: CRC-32 of each chunk, Adler-32 of the zlib stream.
std::uint32_t crc32(std::span<const std::uint8_t> bytes);
std::uint32_t adler32(std::span<const std::uint8_t> bytes);

}  // namespace tavorix
