// The screen scale: boxes scaled edge by edge, and pixels mapped back into the box they lie in.
#include "platform/win32/layout_scale.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

constexpr int kDpis[] = {96, 120, 144, 168, 192, 240, 288};

TEST(LayoutScale, LengthsRoundToTheNearestPixel) {
  struct Case {
    int dpi;
    int units;
    int pixels;
  };
  const Case cases[] = {
      {96, 7, 7},      {120, 1, 1},     {120, 2, 3},     {120, 218, 273},
      {144, 1, 2},     {144, 11, 17},   {192, 224, 448}, {192, 273, 546},
      {120, -11, -14}, {144, -11, -17}, {192, -11, -22}, {168, 15, 26},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(win32::LayoutScale(c.dpi).toDevice(c.units), c.pixels)
        << c.units << " units at " << c.dpi << " dpi";
  }
}

TEST(LayoutScale, TouchingBoxesStayTouchingAndSizesAreEdgeDifferences) {
  for (const int dpi : kDpis) {
    const win32::LayoutScale scale(dpi);
    for (int left = 0; left < 40; ++left) {
      for (int width = 1; width < 30; ++width) {
        const RECT box = scale.toDevice(platform::Rect{left, left, width, width});
        const RECT next = scale.toDevice(platform::Rect{left + width, left, 5, 5});
        EXPECT_EQ(box.right, next.left) << left << "+" << width << " at " << dpi;
        EXPECT_EQ(box.right - box.left, scale.toDevice(left + width) - scale.toDevice(left));
      }
    }
  }
}

// The toolkit finds the control under the pointer by its layout box: a pixel must map into a box
// exactly when it lies in the box's pixels, negative places (a captured pointer) included.
TEST(LayoutScale, APixelMapsIntoTheBoxItLiesIn) {
  for (const int dpi : kDpis) {
    const win32::LayoutScale scale(dpi);
    for (int left = -20; left < 20; ++left) {
      for (int width = 1; width < 12; ++width) {
        const int first = scale.toDevice(left);
        const int end = scale.toDevice(left + width);
        for (int pixel = first - 3; pixel < end + 3; ++pixel) {
          const int unit = scale.toLayout(pixel);
          const bool inLayout = unit >= left && unit < left + width;
          const bool onScreen = pixel >= first && pixel < end;
          EXPECT_EQ(inLayout, onScreen)
              << "pixel " << pixel << " of " << left << "+" << width << " at " << dpi << " dpi";
        }
      }
    }
  }
}

TEST(LayoutScale, ADpiNoScreenHasIsRefused) {
  EXPECT_THROW(win32::LayoutScale(0), std::runtime_error);
  EXPECT_THROW(win32::LayoutScale(-96), std::runtime_error);
  EXPECT_THROW(win32::LayoutScale(100000), std::runtime_error);
}

}  // namespace
