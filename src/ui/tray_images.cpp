#include "ui/tray_images.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>

#include "ui/dial_icon.h"
#include "ui/pixel_font.h"

namespace tavorix {

namespace {

constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kYellow = 0xFFFFFF00;
constexpr std::uint32_t kGreen = 0xFF00FF00;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kBlack = 0xFF000000;
// The classic button face, behind the round dial.
constexpr std::uint32_t kBackdrop = 0xFFC0C0C0;

platform::Image numberImage(int number, int size) {
  const std::uint32_t background = number <= 5 ? kRed : number <= 9 ? kYellow : kGreen;
  const std::uint32_t ink = number <= 5 ? kWhite : kBlack;
  platform::Image image{
      size, size, std::vector<std::uint32_t>(static_cast<std::size_t>(size) * size, background)};
  drawNumberCentred(image, number, ink);
  return image;
}

// Pixels away from the nearer of the image's two diagonals, along a row.
int offDiagonal(int x, int y, int size) {
  return std::min(std::abs(x - y), std::abs(x + y - (size - 1)));
}

platform::Image disabledImage(int size) {
  platform::Image image = overBackdrop(dialIcon(size), kBackdrop);
  // Three pixels across at 16 so the cross reads at tray size, wider with the image; a white edge
  // keeps it apart from the red quadrant.
  const int red = std::max(1, size / 16);
  const int white = red + std::max(1, size / 16);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const int away = offDiagonal(x, y, size);
      if (away <= white)
        image.pixels[static_cast<std::size_t>(y * size + x)] = away <= red ? kRed : kWhite;
    }
  }
  return image;
}

}  // namespace

platform::Image trayImage(int index, int size) {
  assert(index >= 0 && index < kTrayImageCount && size >= kTrayImageSize);
  return index == kDisabledTrayImage ? disabledImage(size) : numberImage(index, size);
}

std::vector<int> trayImageSizes(int shownSize, bool areaPicksSize) {
  std::vector<int> sizes{shownSize};
  if (!areaPicksSize) return sizes;
  for (int offered : {16, 22, 24, 32, 48, 64}) {
    if (offered != shownSize) sizes.push_back(offered);
  }
  return sizes;
}

void addTrayImages(toolkit::ImageList& list, const std::vector<int>& sizes) {
  for (int index = 0; index < kTrayImageCount; ++index) {
    std::vector<platform::Image> images;
    for (int size : sizes) images.push_back(trayImage(index, size));
    list.add(images);
  }
}

std::vector<platform::Image> trayDialIcon(const std::vector<int>& sizes) {
  std::vector<platform::Image> images;
  for (int size : sizes) images.push_back(dialIcon(size));
  return images;
}

}  // namespace tavorix
