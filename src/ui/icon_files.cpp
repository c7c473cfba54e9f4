#include "ui/icon_files.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <stdexcept>
#include <string_view>

namespace tavorix {

namespace {

// Low byte first: 0x1234 at width 2 gives 34 12. A width of 2 drops the upper 16 bits, so the
// value must fit.
void putLittle(Bytes& out, std::uint32_t value, int width) {
  assert(width == 2 || width == 4);
  for (int i = 0; i < width; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void putBig(Bytes& out, std::uint32_t value) {
  for (int i = 3; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::uint8_t byteOf(std::uint32_t argb, int shift) {
  return static_cast<std::uint8_t>(argb >> shift);
}

// Shared by both body formats. The caller's imageBytes covers colour data plus mask but not the
// palette, and paletteColours is 0 when no palette follows.
void putBitmapHeader(Bytes& out, const platform::Image& image, int bitsPerPixel,
                     std::uint32_t imageBytes, std::uint32_t paletteColours) {
  putLittle(out, 40, 4);
  putLittle(out, static_cast<std::uint32_t>(image.width), 4);
  // The height counts the colour bitmap and the mask together.
  putLittle(out, static_cast<std::uint32_t>(image.height * 2), 4);
  putLittle(out, 1, 2);  // planes
  putLittle(out, static_cast<std::uint32_t>(bitsPerPixel), 2);
  putLittle(out, 0, 4);  // uncompressed
  putLittle(out, imageBytes, 4);
  out.insert(out.end(), 8, 0);  // resolution: unused
  putLittle(out, paletteColours, 4);
  putLittle(out, 0, 4);  // every colour matters
}

// Rounds a row up to whole 32-bit words, as bitmap rows require: 17 pixels at 8 bits are 136 bits,
// (136 + 31) / 32 = 5 words, so 20 bytes.
int rowBytes(int width, int bitsPerPixel) {
  return (width * bitsPerPixel + 31) / 32 * 4;
}

// The AND mask in rows of 32-bit words, bottom row first.
void putMask(Bytes& out, const platform::Image& image, bool (*masked)(std::uint32_t)) {
  for (int y = image.height - 1; y >= 0; --y) {
    Bytes row(static_cast<std::size_t>(rowBytes(image.width, 1)), 0);
    for (int x = 0; x < image.width; ++x) {
      // The leftmost pixel is the highest bit of its byte: x = 10 sets 0x20 in byte 1. A set bit
      // means the backdrop shows through.
      if (masked(image.at(x, y))) row[static_cast<std::size_t>(x / 8)] |= 0x80 >> (x % 8);
    }
    out.insert(out.end(), row.begin(), row.end());
  }
}

bool fullyTransparent(std::uint32_t pixel) {
  return byteOf(pixel, 24) == 0;
}
// Alpha 127 is masked and 128 is kept. The palette indices and their mask must both use this test,
// or a masked pixel could carry a colour.
bool mostlyTransparent(std::uint32_t pixel) {
  return byteOf(pixel, 24) < 0x80;
}

std::uint32_t maskBytes(const platform::Image& image) {
  return static_cast<std::uint32_t>(rowBytes(image.width, 1) * image.height);
}

// BITMAPINFOHEADER, the colour bitmap bottom row first, then the mask.
Bytes trueColourBody(const platform::Image& image) {
  // Four bytes a pixel always fill whole words, so these rows need no padding.
  const std::uint32_t colourBytes = static_cast<std::uint32_t>(image.width * image.height * 4);
  Bytes out;
  putBitmapHeader(out, image, 32, colourBytes + maskBytes(image), 0);
  for (int y = image.height - 1; y >= 0; --y) {
    for (int x = 0; x < image.width; ++x) {
      const std::uint32_t pixel = image.at(x, y);
      out.insert(out.end(),
                 {byteOf(pixel, 0), byteOf(pixel, 8), byteOf(pixel, 16), byteOf(pixel, 24)});
    }
  }
  putMask(out, image, fullyTransparent);
  return out;
}

// BITMAPINFOHEADER, a palette of 256 entries (black first), one index a pixel, then the mask.
Bytes paletteBody(const platform::Image& image) {
  // Black is entered before any pixel is seen, so masked pixels and row padding, left at 0, refer
  // to it. The mask keeps the backdrop and the colour is then XORed in, so anything but black
  // would tint it.
  std::vector<std::uint32_t> palette{0x000000};
  const auto indexOf = [&palette](std::uint32_t pixel) -> std::uint8_t {
    // Alpha is dropped before the search, so pixels that differ only in alpha share an entry, and
    // opaque black reuses index 0.
    const std::uint32_t rgb = pixel & 0xFFFFFF;
    auto found = std::find(palette.begin(), palette.end(), rgb);
    if (found == palette.end()) {
      // Checked before adding, so an index never exceeds 255 and the cast to a byte loses nothing.
      if (palette.size() == 256)
        throw std::runtime_error("more than 255 colours in a 256-colour icon");
      palette.push_back(rgb);
      // push_back may move the storage, which would leave the old iterator dangling.
      found = palette.end() - 1;
    }
    return static_cast<std::uint8_t>(found - palette.begin());
  };
  const int indexRow = rowBytes(image.width, 8);
  Bytes indices;
  for (int y = image.height - 1; y >= 0; --y) {
    Bytes row(static_cast<std::size_t>(indexRow), 0);
    for (int x = 0; x < image.width; ++x) {
      const std::uint32_t pixel = image.at(x, y);
      if (!mostlyTransparent(pixel)) row[static_cast<std::size_t>(x)] = indexOf(pixel);
    }
    indices.insert(indices.end(), row.begin(), row.end());
  }
  // The header announces 256 entries and the indices start right after them, so unused entries
  // must be written too.
  palette.resize(256, 0);
  Bytes out;
  putBitmapHeader(out, image, 8, static_cast<std::uint32_t>(indices.size()) + maskBytes(image),
                  256);
  for (const std::uint32_t rgb : palette)
    out.insert(out.end(), {byteOf(rgb, 0), byteOf(rgb, 8), byteOf(rgb, 16), 0});
  out.insert(out.end(), indices.begin(), indices.end());
  putMask(out, image, mostlyTransparent);
  return out;
}

void putChunk(Bytes& out, std::string_view type, const Bytes& data) {
  putBig(out, static_cast<std::uint32_t>(data.size()));
  // A position rather than an iterator, since the inserts may reallocate. The checksum covers type
  // and data but not the length before them.
  const std::size_t typeStart = out.size();
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), data.begin(), data.end());
  putBig(out, crc32(std::span(out).subspan(typeStart)));
}

}  // namespace

// Each block at most 65,535 bytes.
Bytes storedZlib(const Bytes& raw) {
  constexpr std::size_t kMaxBlock = 65535;
  Bytes out{0x78, 0x01};
  std::size_t offset = 0;
  // The body runs at least once, so empty input still yields the final block a deflate stream
  // needs. 70,000 bytes become blocks of 65,535 and 4,465, with only the second marked last.
  do {
    const std::size_t length = std::min(kMaxBlock, raw.size() - offset);
    const bool last = offset + length == raw.size();
    out.push_back(last ? 1 : 0);
    putLittle(out, static_cast<std::uint32_t>(length), 2);
    // The length is repeated as its complement, as the format demands: 5 is written 05 00 FA FF.
    putLittle(out, static_cast<std::uint32_t>(~length & 0xFFFF), 2);
    out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(offset),
               raw.begin() + static_cast<std::ptrdiff_t>(offset + length));
    offset += length;
  } while (offset < raw.size());
  // Taken over the raw bytes, not the block headers, and big-endian unlike the lengths above.
  putBig(out, adler32(raw));
  return out;
}

Bytes icoFile(const std::vector<IcoImage>& images, ZlibStreamMaker zlib) {
  Bytes out;
  putLittle(out, 0, 2);
  putLittle(out, 1, 2);  // an icon, not a cursor
  putLittle(out, static_cast<std::uint32_t>(images.size()), 2);
  std::vector<Bytes> bodies;
  for (const IcoImage& entry : images) {
    const platform::Image& image = entry.image;
    assert(image.width == image.height && image.width >= 1 && image.width <= 256);
    switch (entry.colours) {
      case IcoColours::kTrueColour:
        bodies.push_back(trueColourBody(image));
        break;
      case IcoColours::kPalette256:
        bodies.push_back(paletteBody(image));
        break;
      case IcoColours::kPng:
        bodies.push_back(pngFile(image, zlib));
        break;
    }
  }
  std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * images.size());
  for (std::size_t i = 0; i < images.size(); ++i) {
    const platform::Image& image = images[i].image;
    const bool paletted = images[i].colours == IcoColours::kPalette256;
    // 256 is written as 0, for the size as for the colour count.
    out.push_back(static_cast<std::uint8_t>(image.width));
    out.push_back(static_cast<std::uint8_t>(image.height));
    putLittle(out, 0, 2);
    putLittle(out, 1, 2);
    putLittle(out, paletted ? 8 : 32, 2);
    putLittle(out, static_cast<std::uint32_t>(bodies[i].size()), 4);
    putLittle(out, offset, 4);
    offset += static_cast<std::uint32_t>(bodies[i].size());
  }
  for (const Bytes& body : bodies) out.insert(out.end(), body.begin(), body.end());
  return out;
}

Bytes pngFile(const platform::Image& image, ZlibStreamMaker zlib) {
  assert(image.width > 0 && image.height > 0);
  Bytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes header;
  putBig(header, static_cast<std::uint32_t>(image.width));
  putBig(header, static_cast<std::uint32_t>(image.height));
  // 8 bits per channel, RGBA, deflate, adaptive filtering, no interlace.
  header.insert(header.end(), {8, 6, 0, 0, 0});
  putChunk(out, "IHDR", header);
  Bytes raw;
  for (int y = 0; y < image.height; ++y) {
    raw.push_back(0);  // the row's filter: none
    for (int x = 0; x < image.width; ++x) {
      const std::uint32_t pixel = image.at(x, y);
      raw.insert(raw.end(),
                 {byteOf(pixel, 16), byteOf(pixel, 8), byteOf(pixel, 0), byteOf(pixel, 24)});
    }
  }
  putChunk(out, "IDAT", zlib(raw));
  putChunk(out, "IEND", {});
  return out;
}

// The table is built on the first call and then reused. Each step folds one byte into the low end
// of the register. Empty input gives 0, as the initial and final inversions cancel.
std::uint32_t crc32(std::span<const std::uint8_t> bytes) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> entries{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      entries[n] = c;
    }
    return entries;
  }();
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const std::uint8_t byte : bytes) crc = table[(crc ^ byte) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

// Reducing at every step keeps both sums below 65,521, so neither overflows and each fits its
// 16-bit half. Empty input gives 1; the single byte 97 makes both sums 98, giving 0x00620062.
std::uint32_t adler32(std::span<const std::uint8_t> bytes) {
  constexpr std::uint32_t kModulus = 65521;
  std::uint32_t low = 1, high = 0;
  for (const std::uint8_t byte : bytes) {
    low = (low + byte) % kModulus;
    high = (high + low) % kModulus;
  }
  return high << 16 | low;
}

}  // namespace tavorix
