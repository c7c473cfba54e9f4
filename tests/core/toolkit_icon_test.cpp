// Icon objects and image lists.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/fake/fake_platform.h"
#include "toolkit/icon.h"
#include "toolkit/image_list.h"

namespace {

// Checks that an icon's native handle follows the image assigned to it, and that an image list
// copies out the image at a given index. The test images are 16 by 16 pixels of a single value, so
// comparing them tells which one a handle shows.
platform::Image filled(std::uint32_t pixel) {
  return platform::Image{16, 16, std::vector<std::uint32_t>(256, pixel)};
}

// The icon must not be empty, since its handle would be null and is dereferenced here. The cast
// relies on the fake platform having made the handle.
const platform::Image& shownBy(const toolkit::Icon& icon) {
  return static_cast<const fake::FakeIcon*>(icon.handle())->image;
}

class IconTest : public ::testing::Test {
 protected:
  fake::FakePlatform machine;
  toolkit::Icon icon;
};

TEST_F(IconTest, AnEmptyIconHasNoHandle) {
  EXPECT_TRUE(icon.empty());
  EXPECT_EQ(icon.handle(), nullptr);
  icon.assign(filled(0xFFFF0000));
  // Assigning an empty image takes the existing handle away again.
  icon.assign(platform::Image{});
  EXPECT_EQ(icon.handle(), nullptr);
}

TEST_F(IconTest, AssigningReplacesTheImageShown) {
  icon.assign(filled(0xFFFF0000));
  ASSERT_NE(icon.handle(), nullptr);
  EXPECT_EQ(shownBy(icon), filled(0xFFFF0000));
  icon.assign(filled(0xFF00FF00));
  EXPECT_EQ(shownBy(icon), filled(0xFF00FF00));
  EXPECT_EQ(icon.image(), filled(0xFF00FF00));
}

TEST_F(IconTest, AnImageListCopiesOneImageIntoTheIcon) {
  toolkit::ImageList list("ImageList1");
  list.add(filled(0xFFFF0000));
  list.add(filled(0xFFFFFF00));
  EXPECT_EQ(list.count(), 2);
  list.getIcon(1, icon);
  EXPECT_EQ(shownBy(icon), filled(0xFFFFFF00));
  list.getIcon(0, icon);
  EXPECT_EQ(shownBy(icon), filled(0xFFFF0000));
  // With two images the valid indexes are 0 and 1, so 2 is the first one past the end.
  EXPECT_THROW(list.getIcon(2, icon), std::out_of_range);
  EXPECT_THROW(list.image(-1), std::out_of_range);
}

TEST_F(IconTest, AnImageAtSeveralSizesReachesTheSystemWhole) {
  const std::vector<platform::Image> sizes{
      filled(0xFFFF0000), platform::Image{2, 2, std::vector<std::uint32_t>(4, 0xFF0000FF)}};
  toolkit::ImageList list("ImageList1");
  list.add(sizes);
  list.getIcon(0, icon);
  const auto* shown = static_cast<const fake::FakeIcon*>(icon.handle());
  EXPECT_EQ(shown->sizes, sizes);
  EXPECT_EQ(shown->image, sizes[0]);
  EXPECT_EQ(list.image(0), sizes[0]);
  // The same sizes again keep the icon; another last size makes a new one.
  list.getIcon(0, icon);
  EXPECT_EQ(icon.handle(), shown);
  list.add({sizes[0], filled(0xFF00FF00)});
  list.getIcon(1, icon);
  EXPECT_NE(icon.handle(), shown);
}

}  // namespace
