// The tray's 34 pictures, the dial and the quit picture, checked pixel by pixel.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "toolkit/image_list.h"
#include "ui/dial_icon.h"
#include "ui/tray_images.h"

namespace {

using platform::Image;
using tavorix::trayImage;

// Pixels are laid out as alpha, red, green and blue from the highest byte down, so every colour
// here is fully opaque.
constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kYellow = 0xFFFFFF00;
constexpr std::uint32_t kGreen = 0xFF00FF00;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kBlack = 0xFF000000;

std::uint32_t alphaOf(std::uint32_t pixel) {
  return pixel >> 24;
}

// Which pixels differ from the background, cropped to the box around them.
using Mask = std::vector<std::string>;

// Scans the given columns, both ends included, over the full height. The limits start crossed
// over, so the first ink pixel sets all four; with no ink they stay crossed and the mask is empty.
// Cropping removes the position and the two characters remove the colours, so a white figure on
// red can be compared with a black one on green.
Mask inkMask(const Image& image, std::uint32_t background, int firstColumn, int lastColumn) {
  int top = image.height, bottom = -1, left = lastColumn + 1, right = firstColumn - 1;
  for (int y = 0; y < image.height; ++y) {
    for (int x = firstColumn; x <= lastColumn; ++x) {
      if (image.at(x, y) == background) continue;
      top = std::min(top, y);
      bottom = std::max(bottom, y);
      left = std::min(left, x);
      right = std::max(right, x);
    }
  }
  Mask mask;
  for (int y = top; y <= bottom; ++y) {
    std::string row;
    for (int x = left; x <= right; ++x) row += image.at(x, y) == background ? '.' : '#';
    mask.push_back(row);
  }
  return mask;
}

// Runs of columns holding ink, as [first, last] pairs from the left.
std::vector<std::pair<int, int>> inkedColumnRuns(const Image& image, std::uint32_t background) {
  std::vector<std::pair<int, int>> runs;
  for (int x = 0; x < image.width; ++x) {
    bool inked = false;
    for (int y = 0; y < image.height; ++y) inked = inked || image.at(x, y) != background;
    if (!inked) continue;
    // A column next to the last run extends it, and any gap starts a new one. Ink in columns 2, 3
    // and 5 gives [2, 3] and [5, 5], and a blank picture gives no runs.
    if (!runs.empty() && runs.back().second == x - 1) {
      runs.back().second = x;
    } else {
      runs.push_back({x, x});
    }
  }
  return runs;
}

struct NumberCase {
  int index;
  std::uint32_t background;
  std::uint32_t ink;
};

class NumberImage : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberImage, IsTheNumberInItsInkOnItsBackground) {
  const NumberCase c = GetParam();
  const Image image = trayImage(c.index);
  ASSERT_EQ(image.width, 16);
  ASSERT_EQ(image.height, 16);
  ASSERT_EQ(image.pixels.size(), 256u);
  int inked = 0;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const std::uint32_t pixel = image.at(x, y);
      // Just two colours are allowed, so the figures have hard edges without blended pixels.
      ASSERT_TRUE(pixel == c.background || pixel == c.ink)
          << x << "," << y << " " << std::hex << pixel;
      inked += pixel == c.ink;
    }
  }
  // A frame around the figures stays background.
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(image.at(i, 0), c.background);
    EXPECT_EQ(image.at(i, 15), c.background);
    EXPECT_EQ(image.at(0, i), c.background);
  }
  // A lower limit on the ink, so that a nearly blank picture cannot pass the colour and frame
  // checks.
  EXPECT_GE(inked, 20);
  const auto runs = inkedColumnRuns(image, c.background);
  if (c.index < 10) {
    ASSERT_EQ(runs.size(), 1u);
    // Centred, to within the one pixel an odd margin leaves.
    EXPECT_LE(std::abs(runs[0].first - (15 - runs[0].second)), 1);
  } else {
    ASSERT_EQ(runs.size(), 2u) << "the two figures must stand apart";
    // Run ends are inclusive, so a difference of 2 means one blank column between the figures, and
    // a difference of 3 below means four columns of ink.
    EXPECT_GE(runs[1].first - runs[0].second, 2);
    EXPECT_GE(runs[0].second - runs[0].first, 3) << "each figure at least four pixels wide";
    EXPECT_GE(runs[1].second - runs[1].first, 3);
  }
}

INSTANTIATE_TEST_SUITE_P(
    ChosenImages, NumberImage,
    ::testing::Values(NumberCase{0, kRed, kWhite}, NumberCase{5, kRed, kWhite},
                      NumberCase{6, kYellow, kBlack}, NumberCase{9, kYellow, kBlack},
                      NumberCase{10, kGreen, kBlack}, NumberCase{32, kGreen, kBlack}),
    [](const auto& info) { return "Image" + std::to_string(info.param.index); });

// The masks need the right background, as every other colour counts as ink. It is called here only
// for the single figures 0 to 9.
std::uint32_t backgroundOf(int index) {
  return index <= 5 ? kRed : index <= 9 ? kYellow : kGreen;
}

TEST(TrayImages, TwoFigureNumbersUseTheSingleFiguresInOrder) {
  for (int index = 10; index <= 32; ++index) {
    const Image image = trayImage(index);
    const auto runs = inkedColumnRuns(image, kGreen);
    ASSERT_EQ(runs.size(), 2u) << index;
    const Image tens = trayImage(index / 10);
    const Image units = trayImage(index % 10);
    // For 27, the left run must have the shape of picture 2 and the right run that of picture 7.
    // Those pictures stand on red and yellow while 27 is on green, so each mask is taken against
    // its own background.
    EXPECT_EQ(inkMask(image, kGreen, runs[0].first, runs[0].second),
              inkMask(tens, backgroundOf(index / 10), 0, 15))
        << index;
    EXPECT_EQ(inkMask(image, kGreen, runs[1].first, runs[1].second),
              inkMask(units, backgroundOf(index % 10), 0, 15))
        << index;
  }
}

TEST(TrayImages, NoTwoFiguresLookAlike) {
  for (int a = 0; a <= 9; ++a) {
    for (int b = a + 1; b <= 9; ++b) {
      // Compares all 45 pairs by shape alone, since position and colour are not part of a mask.
      EXPECT_NE(inkMask(trayImage(a), backgroundOf(a), 0, 15),
                inkMask(trayImage(b), backgroundOf(b), 0, 15))
          << a << " and " << b;
    }
  }
}

TEST(TrayImages, TheListHoldsAllThirtyFourInIndexOrderFullyOpaque) {
  toolkit::ImageList list("ImageList1");
  tavorix::addTrayImages(list);
  ASSERT_EQ(list.count(), 34);
  for (int index = 0; index < 34; ++index) {
    const Image& image = list.image(index);
    EXPECT_EQ(image, trayImage(index));
    ASSERT_EQ(image.width, 16);
    ASSERT_EQ(image.height, 16);
    // This covers picture 33 as well, although the dial it is made from is transparent outside its
    // circle.
    for (const std::uint32_t pixel : image.pixels) ASSERT_EQ(alphaOf(pixel), 0xFFu) << index;
  }
}

TEST(TrayImages, TheDisabledImageIsTheDialCrossedOutInRed) {
  const Image crossed = trayImage(33);
  const Image dial = tavorix::dialIcon(16);
  ASSERT_EQ(crossed.width, 16);
  ASSERT_EQ(crossed.height, 16);
  // The cross runs along both diagonals, from corner to corner: x = y, and x + y = 15.
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(crossed.at(i, i), kRed) << i;
    EXPECT_EQ(crossed.at(15 - i, i), kRed) << i;
  }
  // Away from the cross, the opaque part of the dial shows unchanged.
  int dialPixelsShown = 0;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      // The distance in columns to the nearer diagonal. At (2, 7) the two distances are 5 and 6,
      // so the pixel is 5 away. Anything nearer than 3 may belong to a stroke of the cross and is
      // skipped, as are dial pixels that are not fully opaque.
      const int away = std::min(std::abs(x - y), std::abs(x + y - 15));
      if (away < 3 || alphaOf(dial.at(x, y)) != 0xFF) continue;
      EXPECT_EQ(crossed.at(x, y), dial.at(x, y)) << x << "," << y;
      ++dialPixelsShown;
    }
  }
  // Makes sure that the loop compared a fair part of the dial and did not skip nearly everything.
  EXPECT_GE(dialPixelsShown, 60);
  EXPECT_EQ(crossed.at(2, 7), tavorix::kDialRed);
  EXPECT_EQ(crossed.at(13, 8), tavorix::kDialYellow);
}

// The two edges are coordinates well inside the quadrants and mirror each other: 8 and 31 - 8 = 23
// for size 32, 4 and 15 - 4 = 11 for size 16.
struct DialSize {
  int size;
  int nearEdge;
  int farEdge;
};

class Dial : public ::testing::TestWithParam<DialSize> {};

TEST_P(Dial, HasItsFourQuadrantsInsideAnOpaqueCircle) {
  const auto [size, nearEdge, farEdge] = GetParam();
  const Image dial = tavorix::dialIcon(size);
  ASSERT_EQ(dial.width, size);
  ASSERT_EQ(dial.height, size);
  EXPECT_EQ(dial.at(nearEdge, nearEdge), tavorix::kDialRed);
  EXPECT_EQ(dial.at(farEdge, nearEdge), tavorix::kDialGreen);
  EXPECT_EQ(dial.at(farEdge, farEdge), tavorix::kDialYellow);
  EXPECT_EQ(dial.at(nearEdge, farEdge), tavorix::kDialBlue);
  EXPECT_EQ(dial.at(size / 2, size / 2), tavorix::kDialInk) << "the hub";
  const double centre = size / 2.0;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Measured from the middle of each pixel, hence the added 0.5. For size 16 the centre is 8,
      // so pixels from 8.75 outwards must be clear and those up to 6.75 solid. The rim between the
      // two is smoothed and left open.
      const double distance = std::hypot(x + 0.5 - centre, y + 0.5 - centre);
      if (distance >= centre + 0.75) {
        EXPECT_EQ(alphaOf(dial.at(x, y)), 0u) << x << "," << y;
      }
      if (distance <= centre - 1.25) {
        EXPECT_EQ(alphaOf(dial.at(x, y)), 0xFFu) << x << "," << y;
      }
    }
  }
  // A smoothed edge blends the rim only; it never leaves a colour without cover.
  for (const std::uint32_t pixel : dial.pixels) {
    if (alphaOf(pixel) == 0) {
      // A clear pixel must be zero in its colour bytes too, so that no hidden colour is left under
      // an alpha of 0.
      EXPECT_EQ(pixel, 0u);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, Dial, ::testing::Values(DialSize{32, 8, 23}, DialSize{16, 4, 11}),
                         [](const auto& info) { return "Size" + std::to_string(info.param.size); });

TEST(QuitBitmap, IsARedCircleBarredFromTopLeftToBottomRight) {
  const Image quit = tavorix::quitBitmap(16);
  ASSERT_EQ(quit.width, 16);
  ASSERT_EQ(quit.height, 16);
  const auto isRed = [&](int x, int y) {
    const std::uint32_t pixel = quit.at(x, y);
    return alphaOf(pixel) == 0xFF && ((pixel >> 16) & 0xFF) >= 0xC0 &&
           ((pixel >> 8) & 0xFF) < 0x40 && (pixel & 0xFF) < 0x40;
  };
  for (const auto& [x, y] : {std::pair{8, 1}, {1, 8}, {14, 7}, {7, 14}})
    EXPECT_TRUE(isRed(x, y)) << x << "," << y;
  for (const auto& [x, y] : {std::pair{4, 4}, {7, 7}, {8, 8}, {11, 11}})
    EXPECT_TRUE(isRed(x, y)) << x << "," << y;
  // Inside the ring, off the bar, and outside the circle: nothing.
  for (const auto& [x, y] : {std::pair{5, 10}, {10, 5}, {0, 0}, {15, 15}, {0, 15}, {15, 0}})
    EXPECT_EQ(alphaOf(quit.at(x, y)), 0u) << x << "," << y;
}

// At any side the picture is drawn for it: its ring and bar are the 16 px ones' measures scaled,
// and every edge is smoothed over one pixel only, which a smaller picture stepped up cannot be.
class QuitBitmapAtSize : public ::testing::TestWithParam<int> {};

TEST_P(QuitBitmapAtSize, ItsEdgesAreSmoothedOverOnePixelOfItsSide) {
  const int size = GetParam();
  const Image quit = tavorix::quitBitmap(size);
  ASSERT_EQ(quit.width, size);
  ASSERT_EQ(quit.height, size);
  const double unit = size / 16.0;
  const double outer = 7.5 * unit;
  const double inner = 5.3 * unit;
  const double barHalfWidth = 1.2 * unit;
  const double centre = size / 2.0;
  int opaque = 0;
  int clear = 0;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const double px = x + 0.5 - centre;
      const double py = y + 0.5 - centre;
      const double distance = std::hypot(px, py);
      const double offBar = std::abs(px - py) / std::sqrt(2.0);
      // A pixel's centre further than 0.75 from every edge is wholly inside or outside a shape.
      const bool inRing = distance <= outer - 0.75 && distance >= inner + 0.75;
      const bool onBar = distance <= outer - 0.75 && offBar <= barHalfWidth - 0.75;
      const bool outside =
          distance >= outer + 0.75 || (distance <= inner - 0.75 && offBar >= barHalfWidth + 0.75);
      const std::uint32_t pixel = quit.at(x, y);
      if (inRing || onBar) {
        EXPECT_EQ(pixel, 0xFFE01B1Bu) << x << "," << y;
        ++opaque;
      } else if (outside) {
        EXPECT_EQ(pixel, 0u) << x << "," << y;
        ++clear;
      }
    }
  }
  EXPECT_GE(opaque, 2 * size);
  EXPECT_GE(clear, size * size / 4);
}

INSTANTIATE_TEST_SUITE_P(Sides, QuitBitmapAtSize, ::testing::Values(16, 20, 24, 32, 48, 64),
                         [](const auto& info) { return "Side" + std::to_string(info.param); });

TEST(OverBackdrop, MixesBySourceAlpha) {
  // An alpha of 0 gives the backdrop and 0xFF the source unchanged. In the third case the alpha is
  // 128 of 255: red keeps 128, which is 0x80, and the blue backdrop keeps 127, which is 0x7F. In
  // the last, white at 0x40 over black gives 0x40 in each colour. The result is opaque in every
  // case.
  const struct {
    std::uint32_t source;
    std::uint32_t backdrop;
    std::uint32_t expected;
  } cases[] = {
      {0x00000000, 0xFFC0C0C0, 0xFFC0C0C0},
      {0xFF123456, 0xFFC0C0C0, 0xFF123456},
      {0x80FF0000, 0xFF0000FF, 0xFF80007F},
      {0x40FFFFFF, 0xFF000000, 0xFF404040},
  };
  for (const auto& c : cases) {
    const Image result = tavorix::overBackdrop(Image{1, 1, {c.source}}, c.backdrop);
    EXPECT_EQ(result.pixels[0], c.expected) << std::hex << c.source;
  }
}

}  // namespace

namespace {

// The sizes the notification areas ask for beyond 16: 125 to 200 % on Windows, the sizes a
// StatusNotifierItem host or a scaled X tray picks from.
constexpr int kLargerSizes[] = {20, 22, 24, 32, 40, 48, 64};

// How many pixels hold a colour between the ink and the background: smoothed edges, which a
// 16-pixel picture stretched to the size never has.
int blendedPixels(const Image& image, std::uint32_t background, std::uint32_t ink) {
  int count = 0;
  for (const std::uint32_t pixel : image.pixels) count += pixel != background && pixel != ink;
  return count;
}

// The rows holding pixels off the background.
std::pair<int, int> inkedRows(const Image& image, std::uint32_t background) {
  int top = image.height, bottom = -1;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (image.at(x, y) == background) continue;
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  return {top, bottom};
}

}  // namespace

TEST(SizedTrayImages, EachNumberIsDrawnInAFontOfTheImagesSize) {
  for (const int size : kLargerSizes) {
    for (const int index : {0, 7, 18, 32}) {
      const Image image = trayImage(index, size);
      ASSERT_EQ(image.width, size);
      ASSERT_EQ(image.height, size);
      const std::uint32_t background = backgroundOf(index);
      const std::uint32_t ink = index <= 5 ? kWhite : kBlack;
      for (const std::uint32_t pixel : image.pixels) ASSERT_EQ(alphaOf(pixel), 0xFFu);
      // As tall as the pixel font's figures are in 16 pixels, scaled: ten rows of sixteen.
      const auto [top, bottom] = inkedRows(image, background);
      EXPECT_NEAR(bottom - top + 1, 10.0 * size / 16, 1.5) << index << " at " << size;
      EXPECT_LE(std::abs(top - (size - 1 - bottom)), 1) << "centred: " << index << " at " << size;
      EXPECT_GT(blendedPixels(image, background, ink), 0)
          << "smoothed edges: " << index << " at " << size;
      const auto runs = inkedColumnRuns(image, background);
      ASSERT_EQ(runs.size(), index < 10 ? 1u : 2u) << index << " at " << size;
      EXPECT_LE(std::abs(runs.front().first - (size - 1 - runs.back().second)), 1)
          << "centred across: " << index << " at " << size;
      if (index >= 10) {
        EXPECT_GE(runs[1].first - runs[0].second, size / 16 + 1)
            << "the figures stand apart: " << index << " at " << size;
      }
      // A frame around the figures stays background.
      for (int i = 0; i < size; ++i) {
        EXPECT_EQ(image.at(i, 0), background);
        EXPECT_EQ(image.at(0, i), background);
      }
    }
  }
}

TEST(SizedTrayImages, NoTwoFiguresLookAlikeAtAnySize) {
  for (const int size : kLargerSizes) {
    for (int a = 0; a <= 9; ++a) {
      for (int b = a + 1; b <= 9; ++b) {
        EXPECT_NE(inkMask(trayImage(a, size), backgroundOf(a), 0, size - 1),
                  inkMask(trayImage(b, size), backgroundOf(b), 0, size - 1))
            << a << " and " << b << " at " << size;
      }
    }
  }
}

TEST(SizedTrayImages, TheDisabledImageIsTheDialOfThatSizeCrossedOut) {
  for (const int size : kLargerSizes) {
    const Image crossed = trayImage(33, size);
    const Image dial = tavorix::dialIcon(size);
    ASSERT_EQ(crossed.width, size);
    for (int i = 0; i < size; ++i) {
      EXPECT_EQ(crossed.at(i, i), kRed) << i << " at " << size;
      EXPECT_EQ(crossed.at(size - 1 - i, i), kRed) << i << " at " << size;
    }
    // Midway between the diagonals the dial of that size shows, its quadrants' colours.
    const int quarter = size / 2;
    EXPECT_EQ(crossed.at(quarter, size / 5), dial.at(quarter, size / 5)) << size;
    EXPECT_EQ(crossed.at(size / 5, quarter), dial.at(size / 5, quarter)) << size;
  }
}

TEST(SizedTrayImages, TheListHoldsAllThirtyFourAtTheSizeAskedFor) {
  toolkit::ImageList list("ImageList1");
  tavorix::addTrayImages(list, {32});
  ASSERT_EQ(list.count(), 34);
  for (int index = 0; index < 34; ++index) EXPECT_EQ(list.image(index), trayImage(index, 32));
}
