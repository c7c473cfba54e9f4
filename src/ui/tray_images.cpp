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

platform::Image numberImage(int number) {
  const std::uint32_t background = number <= 5 ? kRed : number <= 9 ? kYellow : kGreen;
  const std::uint32_t ink = number <= 5 ? kWhite : kBlack;
  platform::Image image{kTrayImageSize, kTrayImageSize,
                        std::vector<std::uint32_t>(kTrayImageSize * kTrayImageSize, background)};
  drawNumberCentred(image, number, ink);
  return image;
}

// Pixels away from the nearer of the image's two diagonals, along a row.
int offDiagonal(int x, int y) {
  return std::min(std::abs(x - y), std::abs(x + y - (kTrayImageSize - 1)));
}

platform::Image disabledImage() {
  platform::Image image = overBackdrop(dialIcon(kTrayImageSize), kBackdrop);
  // Three pixels across so the cross reads at tray size; a white edge keeps it apart from the red
  // quadrant.
  for (int y = 0; y < kTrayImageSize; ++y) {
    for (int x = 0; x < kTrayImageSize; ++x) {
      const int away = offDiagonal(x, y);
      if (away <= 2)
        image.pixels[static_cast<std::size_t>(y * kTrayImageSize + x)] = away <= 1 ? kRed : kWhite;
    }
  }
  return image;
}

}  // namespace

platform::Image trayImage(int index) {
  assert(index >= 0 && index < kTrayImageCount);
  return index == kDisabledTrayImage ? disabledImage() : numberImage(index);
}

void addTrayImages(toolkit::ImageList& list) {
  for (int index = 0; index < kTrayImageCount; ++index) list.add(trayImage(index));
}

}  // namespace tavorix
