// The .ico and PNG encoders, read back field by field.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "ui/dial_icon.h"
#include "ui/icon_files.h"

namespace {

using platform::Image;
using tavorix::Bytes;

// Gives a view without a copy, so the text has to outlive it. The terminating zero of a literal is
// not part of it.
std::span<const std::uint8_t> bytesOf(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Goes from the highest byte down, so 34 12 gives 0x1234. Access through at throws on a file that
// is too short instead of reading past it.
std::uint32_t little(const Bytes& bytes, std::size_t at, int width) {
  std::uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i)
    value = value << 8 | bytes.at(at + static_cast<std::size_t>(i));
  return value;
}

std::uint32_t big(const Bytes& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value = value << 8 | bytes.at(at + i);
  return value;
}

// Distinct colours and alphas in every pixel, so that a swapped channel or row shows.
Image pattern(int width, int height) {
  // Pixels are 0xAARRGGBB. On every third diagonal the alpha is 0 while the colour remains;
  // elsewhere it is 0x80 to 0xFE. The pixel at x = 1, y = 0 is 0x81010007.
  Image image{width, height, {}};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint32_t alpha =
          (x + y) % 3 == 0 ? 0 : 0x80 + static_cast<std::uint32_t>(x % 0x7F);
      image.pixels.push_back(alpha << 24 | static_cast<std::uint32_t>(x & 0xFF) << 16 |
                             static_cast<std::uint32_t>(y & 0xFF) << 8 |
                             static_cast<std::uint32_t>((x * 7 + y * 3) & 0xFF));
    }
  }
  return image;
}

TEST(Checksums, MatchTheirPublishedCheckValues) {
  EXPECT_EQ(tavorix::crc32(bytesOf("123456789")), 0xCBF43926u);
  EXPECT_EQ(tavorix::crc32(bytesOf("")), 0u);
  EXPECT_EQ(tavorix::crc32(bytesOf("IEND")), 0xAE426082u);
  EXPECT_EQ(tavorix::adler32(bytesOf("Wikipedia")), 0x11E60398u);
  EXPECT_EQ(tavorix::adler32(bytesOf("")), 1u);
  // Past the point where the sums must wrap at 65,521.
  const Bytes ones(100000, 0xFF);
  // Works out the expected value the slow way, reducing after each byte, to compare with the
  // encoder's own sum.
  std::uint32_t low = 1, high = 0;
  for (std::size_t i = 0; i < ones.size(); ++i) {
    low = (low + 0xFF) % 65521;
    high = (high + low) % 65521;
  }
  EXPECT_EQ(tavorix::adler32(ones), high << 16 | low);
}

struct Chunk {
  std::string type;
  Bytes data;
};

// Walks the chunks after the signature, checking each CRC.
std::vector<Chunk> chunksOf(const Bytes& png) {
  std::vector<Chunk> chunks;
  // Skip the eight signature bytes. A chunk then has a length, a type, its data and a CRC: 12
  // bytes and the data, so an empty IEND takes 12.
  std::size_t at = 8;
  while (at < png.size()) {
    const std::uint32_t length = big(png, at);
    EXPECT_LE(at + 12 + length, png.size());
    // The EXPECT above only records the failure, so the walk has to stop here before it reads past
    // the end.
    if (at + 12 + length > png.size()) break;
    Chunk chunk{std::string(png.begin() + static_cast<std::ptrdiff_t>(at + 4),
                            png.begin() + static_cast<std::ptrdiff_t>(at + 8)),
                Bytes(png.begin() + static_cast<std::ptrdiff_t>(at + 8),
                      png.begin() + static_cast<std::ptrdiff_t>(at + 8 + length))};
    // The CRC covers the type and the data but not the length, hence the start at 4 and the 4
    // extra bytes.
    EXPECT_EQ(big(png, at + 8 + length), tavorix::crc32(std::span(png).subspan(at + 4, length + 4)))
        << chunk.type;
    chunks.push_back(std::move(chunk));
    at += 12 + length;
  }
  return chunks;
}

// Unpacks a zlib stream made only of stored blocks, checking its header and Adler-32.
Bytes inflateStored(const Bytes& stream) {
  EXPECT_EQ(stream.at(0) & 0x0F, 8) << "deflate";
  EXPECT_EQ((stream.at(0) << 8 | stream.at(1)) % 31, 0) << "header check bits";
  EXPECT_EQ(stream.at(1) & 0x20, 0) << "no preset dictionary";
  Bytes raw;
  std::size_t at = 2;
  bool last = false;
  while (!last) {
    // If no block is marked as the last, at throws once the stream runs out, which ends the loop.
    const std::uint8_t header = stream.at(at);
    last = header & 1;
    // The two type bits are 0 for a stored block, and the five padding bits have to be 0 as well.
    EXPECT_EQ(header >> 1, 0) << "a stored block";
    const std::uint32_t length = little(stream, at + 1, 2);
    // The length is followed by its complement. The mask is needed because ~ works on 32 bits.
    EXPECT_EQ(little(stream, at + 3, 2), ~length & 0xFFFF);
    raw.insert(raw.end(), stream.begin() + static_cast<std::ptrdiff_t>(at + 5),
               stream.begin() + static_cast<std::ptrdiff_t>(at + 5 + length));
    at += 5 + length;
  }
  // The checksum is stored high byte first, unlike the block lengths, and covers the unpacked
  // bytes of all blocks together.
  EXPECT_EQ(big(stream, at), tavorix::adler32(raw));
  EXPECT_EQ(at + 4, stream.size());
  return raw;
}

class PngFile : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(PngFile, DecodesBackToTheImage) {
  const auto [width, height] = GetParam();
  const Image image = pattern(width, height);
  const Bytes png = tavorix::pngFile(image);
  ASSERT_GE(png.size(), 8u);
  EXPECT_EQ(Bytes(png.begin(), png.begin() + 8),
            (Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
  const std::vector<Chunk> chunks = chunksOf(png);
  ASSERT_EQ(chunks.size(), 3u);
  EXPECT_EQ(chunks[0].type, "IHDR");
  EXPECT_EQ(chunks[1].type, "IDAT");
  EXPECT_EQ(chunks[2].type, "IEND");
  EXPECT_TRUE(chunks[2].data.empty());
  const Bytes& header = chunks[0].data;
  ASSERT_EQ(header.size(), 13u);
  EXPECT_EQ(big(header, 0), static_cast<std::uint32_t>(width));
  EXPECT_EQ(big(header, 4), static_cast<std::uint32_t>(height));
  // 8 bits per channel, colour type 6 (RGBA), then the standard compression and filter methods and
  // no interlacing.
  EXPECT_EQ(Bytes(header.begin() + 8, header.end()), (Bytes{8, 6, 0, 0, 0}));

  const Bytes raw = inflateStored(chunks[1].data);
  // A row is a filter byte and four bytes per pixel. At 130 x 130 that is 521 bytes a row and
  // 67,730 in all, too many for one stored block.
  const std::size_t rowBytes = 1 + 4 * static_cast<std::size_t>(width);
  ASSERT_EQ(raw.size(), rowBytes * static_cast<std::size_t>(height));
  Image decoded{width, height, {}};
  for (int y = 0; y < height; ++y) {
    const std::size_t row = rowBytes * static_cast<std::size_t>(y);
    EXPECT_EQ(raw[row], 0) << "row " << y << " unfiltered";
    for (int x = 0; x < width; ++x) {
      const std::size_t at = row + 1 + 4 * static_cast<std::size_t>(x);
      // PNG stores red, green, blue, alpha; the image packs the alpha on top.
      decoded.pixels.push_back(static_cast<std::uint32_t>(raw[at + 3]) << 24 |
                               static_cast<std::uint32_t>(raw[at]) << 16 |
                               static_cast<std::uint32_t>(raw[at + 1]) << 8 | raw[at + 2]);
    }
  }
  EXPECT_EQ(decoded, image);
}

// 130 x 130 needs more than one stored block of 65,535 bytes.
INSTANTIATE_TEST_SUITE_P(Sizes, PngFile,
                         ::testing::Values(std::pair{1, 1}, std::pair{3, 2}, std::pair{32, 32},
                                           std::pair{130, 130}),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" +
                                  std::to_string(info.param.second);
                         });

// Reads the icon directory and each bitmap back into images; a 256-colour pixel reads as opaque,
// or as 0 where the mask takes it.
std::vector<Image> readIco(const Bytes& ico) {
  // A directory of 6 bytes is followed by one 16-byte entry per image, then the bitmaps.
  EXPECT_EQ(little(ico, 0, 2), 0u);
  EXPECT_EQ(little(ico, 2, 2), 1u) << "an icon";
  const std::uint32_t count = little(ico, 4, 2);
  std::vector<Image> images;
  // The bitmaps have to follow in entry order without gaps. With three images the first one starts
  // at 54.
  std::size_t expectedOffset = 6 + 16 * count;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::size_t entry = 6 + 16 * i;
    // The size field is one byte, so 256 is written as 0.
    const int size = ico.at(entry) == 0 ? 256 : ico.at(entry);
    EXPECT_EQ(ico.at(entry + 1), ico.at(entry));
    EXPECT_EQ(little(ico, entry + 2, 2), 0u) << "no colour count below 256";
    EXPECT_EQ(little(ico, entry + 4, 2), 1u) << "planes";
    const std::uint32_t bits = little(ico, entry + 6, 2);
    EXPECT_TRUE(bits == 32 || bits == 8) << bits;
    const std::uint32_t length = little(ico, entry + 8, 4);
    const std::uint32_t offset = little(ico, entry + 12, 4);
    EXPECT_EQ(offset, expectedOffset);
    expectedOffset = offset + length;

    const std::size_t paletteBytes = bits == 8 ? 256 * 4 : 0;
    // Mask rows have one bit per pixel and are padded to 4 bytes: a width of 48 takes 8 bytes, not
    // 6. Pixel rows are padded too, which matters for 8-bit images: a width of 2 takes 4 bytes.
    const std::size_t maskRow = static_cast<std::size_t>((size + 31) / 32 * 4);
    const std::size_t pixelRow =
        static_cast<std::size_t>((size * static_cast<int>(bits) + 31) / 32 * 4);
    const std::size_t pixelBytes = pixelRow * static_cast<std::size_t>(size);
    EXPECT_EQ(length, 40 + paletteBytes + pixelBytes + maskRow * static_cast<std::size_t>(size));
    EXPECT_EQ(little(ico, offset, 4), 40u);
    EXPECT_EQ(little(ico, offset + 4, 4), static_cast<std::uint32_t>(size));
    // The height in the header counts the colour rows and the mask rows together, so it is twice
    // the image's.
    EXPECT_EQ(little(ico, offset + 8, 4), static_cast<std::uint32_t>(2 * size));
    EXPECT_EQ(little(ico, offset + 12, 2), 1u);
    EXPECT_EQ(little(ico, offset + 14, 2), bits);
    EXPECT_EQ(little(ico, offset + 16, 4), 0u) << "uncompressed";
    EXPECT_EQ(little(ico, offset + 32, 4), bits == 8 ? 256u : 0u) << "palette entries";
    if (bits == 8) {
      EXPECT_EQ(little(ico, offset + 40, 4), 0u) << "black first";
    }
    Image image{size, size, std::vector<std::uint32_t>(static_cast<std::size_t>(size * size))};
    for (int y = 0; y < size; ++y) {
      // Bottom row first.
      const std::size_t row =
          offset + 40 + paletteBytes + pixelRow * static_cast<std::size_t>(size - 1 - y);
      const std::size_t maskAt = offset + 40 + paletteBytes + pixelBytes +
                                 maskRow * static_cast<std::size_t>(size - 1 - y);
      for (int x = 0; x < size; ++x) {
        // The highest bit of a mask byte is the leftmost pixel.
        const bool masked = ico.at(maskAt + static_cast<std::size_t>(x / 8)) & (0x80 >> (x % 8));
        std::uint32_t pixel = 0;
        if (bits == 32) {
          pixel = little(ico, row + 4 * static_cast<std::size_t>(x), 4);
          EXPECT_EQ(masked, (pixel >> 24) == 0) << size << ": " << x << "," << y;
        } else {
          const std::uint8_t index = ico.at(row + static_cast<std::size_t>(x));
          if (masked) {
            // Icons are drawn by masking the screen and then combining it with the colour by XOR,
            // so only black leaves the background unchanged. That is why entry 0 of the palette
            // has to be black.
            EXPECT_EQ(index, 0) << "a masked pixel is black: " << x << "," << y;
          } else {
            // A palette entry is stored as blue, green, red and a spare 0, which reads as
            // 0x00RRGGBB; the opaque alpha is added here.
            pixel = 0xFF000000u | little(ico, offset + 40 + 4u * index, 4);
          }
        }
        image.pixels[static_cast<std::size_t>(y * size + x)] = pixel;
      }
    }
    images.push_back(image);
  }
  // Nothing may follow the last bitmap.
  EXPECT_EQ(expectedOffset, ico.size());
  return images;
}

TEST(IcoFile, HoldsEachImageAsABitmapWithItsMask) {
  const std::vector<Image> images{tavorix::dialIcon(16), tavorix::dialIcon(32), pattern(48, 48)};
  // The compare includes the colours under zero alpha, which pattern leaves nonzero, so the
  // encoder has to keep them in 32-bit images.
  EXPECT_EQ(readIco(tavorix::icoFile({{images[0]}, {images[1]}, {images[2]}})), images);
}

TEST(IcoFile, WritesTheLargestSizeAsZero) {
  const Bytes ico = tavorix::icoFile({{pattern(256, 256)}});
  // Byte 6 is the first byte of the first entry, its width.
  EXPECT_EQ(ico.at(6), 0);
  EXPECT_EQ(readIco(ico), std::vector<Image>{pattern(256, 256)});
}

// Without alpha, a pixel at least half opaque shows its colour and the rest is masked.
TEST(IcoFile, Holds256ColourImagesOpaqueFromHalfAlpha) {
  // Alphas 0, 0x7F, 0x80 and 0xFF: the first two lie below the limit and are masked, while the
  // last two become fully opaque.
  const Image source{2, 2, {0x00FF0000, 0x7F00FF00, 0x800000FF, 0xFF123456}};
  const Image shown{2, 2, {0, 0, 0xFF0000FF, 0xFF123456}};
  using tavorix::IcoColours;
  EXPECT_EQ(readIco(tavorix::icoFile({{source, IcoColours::kPalette256}})),
            std::vector<Image>{shown});
}

TEST(IcoFile, TheDialFitsIn256Colours) {
  const Image dial = tavorix::dialIcon(32);
  const std::vector<Image> read =
      readIco(tavorix::icoFile({{dial, tavorix::IcoColours::kPalette256}}));
  // An assertion and not an expectation, as the loop below reads the first image.
  ASSERT_EQ(read.size(), 1u);
  for (std::size_t i = 0; i < dial.pixels.size(); ++i) {
    const std::uint32_t expected = (dial.pixels[i] >> 24) < 0x80 ? 0 : dial.pixels[i] | 0xFF000000u;
    EXPECT_EQ(read[0].pixels[i], expected) << i;
  }
}

TEST(IcoFile, RefusesMoreThan255ColoursIn256) {
  Image image{16, 16, {}};
  // 256 different colours, none of them black. Black already takes one entry for the masked
  // pixels, which leaves 255.
  for (std::uint32_t i = 0; i < 256; ++i) image.pixels.push_back(0xFF000000u | (i + 1));
  EXPECT_THROW(tavorix::icoFile({{image, tavorix::IcoColours::kPalette256}}), std::runtime_error);
  // Repeating the first colour brings the number down to 255, the most that fits.
  image.pixels.back() = image.pixels.front();
  EXPECT_NO_THROW(tavorix::icoFile({{image, tavorix::IcoColours::kPalette256}}));
}

}  // namespace

// A zlib stream maker that marks what it was given by its length, so that a PNG shows whether its
// pixel data went through it.
Bytes markedStream(const Bytes& raw) {
  return {0xAB, static_cast<std::uint8_t>(raw.size() >> 8), static_cast<std::uint8_t>(raw.size())};
}

// The build tool deflates the PNGs' pixels: the stream maker it gives is the one used, for a PNG
// file and for the PNG entry of an icon.
TEST(PngFile, HoldsThePixelsAsTheStreamMakerGivenMakesThem) {
  const Image large = tavorix::dialIcon(24);
  const Bytes png = tavorix::pngFile(large, markedStream);
  const std::vector<Chunk> chunks = chunksOf(png);
  ASSERT_EQ(chunks.size(), 3u);
  const std::size_t raw = 24 * (1 + 4 * 24);
  EXPECT_EQ(chunks[1].data, (Bytes{0xAB, raw >> 8, raw & 0xFF}));
  const Bytes ico = tavorix::icoFile({{large, tavorix::IcoColours::kPng}}, markedStream);
  EXPECT_TRUE(std::equal(png.begin(), png.end(), ico.begin() + 6 + 16, ico.end()));
}

// The 256-pixel image as the shells read it: the PNG file itself, with the bitmaps beside it.
TEST(IcoFile, HoldsAPngImageAsThePngFile) {
  const Image large = tavorix::dialIcon(256);
  const Image small = tavorix::dialIcon(16);
  const Bytes ico = tavorix::icoFile({{small}, {large, tavorix::IcoColours::kPng}});
  ASSERT_EQ(little(ico, 4, 2), 2u);
  const std::size_t entry = 6 + 16;
  EXPECT_EQ(ico.at(entry), 0) << "256 written as 0";
  EXPECT_EQ(little(ico, entry + 6, 2), 32u) << "bits per pixel";
  const Bytes png = tavorix::pngFile(large);
  EXPECT_EQ(little(ico, entry + 8, 4), png.size());
  const std::size_t offset = little(ico, entry + 12, 4);
  ASSERT_LE(offset + png.size(), ico.size());
  EXPECT_TRUE(
      std::equal(png.begin(), png.end(), ico.begin() + static_cast<std::ptrdiff_t>(offset)));
  // The bitmap before it is read as ever.
  EXPECT_EQ(readIco(tavorix::icoFile({{small}})), std::vector<Image>{small});
}
