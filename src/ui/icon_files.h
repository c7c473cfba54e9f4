// Images as file contents for the build: a Windows icon resource and a PNG. No compression, so the
// encoder stays a few lines; the files are small icons.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/types.h"

namespace tavorix {

using Bytes = std::vector<std::uint8_t>;

// A .ico holding each image (square, 1 to 256 pixels) as a 32-bit BGRA bitmap with its AND mask;
// the mask marks the pixels whose alpha is 0.
Bytes icoFile(const std::vector<platform::Image>& images);

// An 8-bit RGBA PNG, its pixel data in stored (uncompressed) deflate blocks.
Bytes pngFile(const platform::Image& image);

// The checksums the PNG carries: CRC-32 of each chunk, Adler-32 of the zlib stream.
std::uint32_t crc32(std::span<const std::uint8_t> bytes);
std::uint32_t adler32(std::span<const std::uint8_t> bytes);

}  // namespace tavorix
