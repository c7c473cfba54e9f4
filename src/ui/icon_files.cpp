#include "ui/icon_files.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <string_view>

namespace tavorix {

namespace {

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

// BITMAPINFOHEADER, the colour bitmap bottom row first, then the AND mask in rows of 32-bit words.
Bytes icoImage(const platform::Image& image) {
  const int maskRowBytes = (image.width + 31) / 32 * 4;
  const std::uint32_t colourBytes = static_cast<std::uint32_t>(image.width * image.height * 4);
  const std::uint32_t maskBytes = static_cast<std::uint32_t>(maskRowBytes * image.height);
  Bytes out;
  putLittle(out, 40, 4);
  putLittle(out, static_cast<std::uint32_t>(image.width), 4);
  // The height counts the colour bitmap and the mask together.
  putLittle(out, static_cast<std::uint32_t>(image.height * 2), 4);
  putLittle(out, 1, 2);   // planes
  putLittle(out, 32, 2);  // bits per pixel
  putLittle(out, 0, 4);   // uncompressed
  putLittle(out, colourBytes + maskBytes, 4);
  out.insert(out.end(), 16, 0);  // resolution and palette: unused
  for (int y = image.height - 1; y >= 0; --y) {
    for (int x = 0; x < image.width; ++x) {
      const std::uint32_t pixel = image.at(x, y);
      out.insert(out.end(),
                 {byteOf(pixel, 0), byteOf(pixel, 8), byteOf(pixel, 16), byteOf(pixel, 24)});
    }
  }
  for (int y = image.height - 1; y >= 0; --y) {
    Bytes row(static_cast<std::size_t>(maskRowBytes), 0);
    for (int x = 0; x < image.width; ++x) {
      if (byteOf(image.at(x, y), 24) == 0) row[static_cast<std::size_t>(x / 8)] |= 0x80 >> (x % 8);
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

void putChunk(Bytes& out, std::string_view type, const Bytes& data) {
  putBig(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t typeStart = out.size();
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), data.begin(), data.end());
  putBig(out, crc32(std::span(out).subspan(typeStart)));
}

// A zlib stream of stored deflate blocks, each at most 65,535 bytes.
Bytes storedZlib(const Bytes& raw) {
  constexpr std::size_t kMaxBlock = 65535;
  Bytes out{0x78, 0x01};
  std::size_t offset = 0;
  do {
    const std::size_t length = std::min(kMaxBlock, raw.size() - offset);
    const bool last = offset + length == raw.size();
    out.push_back(last ? 1 : 0);
    putLittle(out, static_cast<std::uint32_t>(length), 2);
    putLittle(out, static_cast<std::uint32_t>(~length & 0xFFFF), 2);
    out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(offset),
               raw.begin() + static_cast<std::ptrdiff_t>(offset + length));
    offset += length;
  } while (offset < raw.size());
  putBig(out, adler32(raw));
  return out;
}

}  // namespace

Bytes icoFile(const std::vector<platform::Image>& images) {
  Bytes out;
  putLittle(out, 0, 2);
  putLittle(out, 1, 2);  // an icon, not a cursor
  putLittle(out, static_cast<std::uint32_t>(images.size()), 2);
  std::vector<Bytes> bodies;
  for (const platform::Image& image : images) {
    assert(image.width == image.height && image.width >= 1 && image.width <= 256);
    bodies.push_back(icoImage(image));
  }
  std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * images.size());
  for (std::size_t i = 0; i < images.size(); ++i) {
    // 256 is written as 0.
    out.push_back(static_cast<std::uint8_t>(images[i].width));
    out.push_back(static_cast<std::uint8_t>(images[i].height));
    putLittle(out, 0, 2);  // no palette
    putLittle(out, 1, 2);
    putLittle(out, 32, 2);
    putLittle(out, static_cast<std::uint32_t>(bodies[i].size()), 4);
    putLittle(out, offset, 4);
    offset += static_cast<std::uint32_t>(bodies[i].size());
  }
  for (const Bytes& body : bodies) out.insert(out.end(), body.begin(), body.end());
  return out;
}

Bytes pngFile(const platform::Image& image) {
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
  putChunk(out, "IDAT", storedZlib(raw));
  putChunk(out, "IEND", {});
  return out;
}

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
