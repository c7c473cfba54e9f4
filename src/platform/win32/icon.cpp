// Icons through CreateIconIndirect from a 32-bit colour bitmap and a 1-bit mask.
#include "platform/win32/icon.h"

#include <cstring>
#include <vector>

namespace win32 {

UniqueBitmap makeBitmap(const platform::Image& image) {
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<std::size_t>(image.width) * image.height) {
    return nullptr;
  }
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = image.width;
  info.bmiHeader.biHeight = -image.height;  // top-down, as the image is
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  UniqueBitmap bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!bitmap || bits == nullptr) return nullptr;
  // 0xAARRGGBB in memory is the B, G, R, A byte order of a 32-bit DIB.
  std::memcpy(bits, image.pixels.data(), image.pixels.size() * sizeof(std::uint32_t));
  return bitmap;
}

UniqueIcon makeIcon(const platform::Image& image) {
  UniqueBitmap colour = makeBitmap(image);
  if (!colour) return nullptr;
  // Mask rows are padded to 16 bits; a set bit is a transparent pixel.
  const int stride = (image.width + 15) / 16 * 2;
  std::vector<std::uint8_t> maskBits(static_cast<std::size_t>(stride) * image.height, 0);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if ((image.at(x, y) >> 24) < 0x80) {
        maskBits[static_cast<std::size_t>(y * stride + x / 8)] |=
            static_cast<std::uint8_t>(0x80 >> (x % 8));
      }
    }
  }
  UniqueBitmap mask(CreateBitmap(image.width, image.height, 1, 1, maskBits.data()));
  if (!mask) return nullptr;
  ICONINFO info = {};
  info.fIcon = TRUE;
  info.hbmMask = mask.get();
  info.hbmColor = colour.get();
  return UniqueIcon(CreateIconIndirect(&info));
}

}  // namespace win32
