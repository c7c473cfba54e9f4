// The UTF-8 boundary and images made into icons and menu bitmaps.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "platform/win32/icon.h"
#include "platform/win32/system.h"
#include "platform/win32/text.h"

namespace {

TEST(Win32Text, KeepsEveryCharacterBothWays) {
  // The samples cover the empty string and UTF-8 sequences of one, two, three and four bytes; the
  // last lies beyond U+FFFF and needs a surrogate pair in UTF-16.
  for (const std::string utf8 :
       {"", "Tavorix", "M\xc3\xa9moire insuffisante", "\xe2\x82\xac 5", "\xf0\x9f\x98\x80"}) {
    EXPECT_EQ(win32::toUtf8(win32::toWide(utf8)), utf8);
  }
  EXPECT_EQ(win32::toWide("M\xc3\xa9moire"), L"M\u00e9moire");
  EXPECT_EQ(win32::toWide("\xf0\x9f\x98\x80").size(), 2u);  // one character, two units
}

TEST(Win32Text, ALocaleSeparatorBecomesOneAsciiCharacter) {
  struct Case {
    std::wstring locale;
    char expected;
  };
  // The '#' passed below is the fallback, so a case expecting it means no separator was accepted:
  // U+066C has no ASCII form, and the string must hold exactly one character. The two no-break
  // spaces become a plain space.
  for (const Case& c :
       {Case{L",", ','}, Case{L".", '.'}, Case{L"'", '\''}, Case{L" ", ' '}, Case{L"\u00A0", ' '},
        Case{L"\u202F", ' '}, Case{L"\u066C", '#'}, Case{L"", '#'}, Case{L",,", '#'}}) {
    EXPECT_EQ(win32::separatorFrom(c.locale, '#'), c.expected);
  }
}

// Pixels are 0xAARRGGBB, row by row from the top. Each quadrant differs, so a flipped image or
// swapped red and blue would show up; the bottom left is fully transparent.
platform::Image quadrants() {
  platform::Image image{16, 16, std::vector<std::uint32_t>(256)};
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      image.pixels[static_cast<std::size_t>(y * 16 + x)] =
          y < 8 ? (x < 8 ? 0xFFFF0000 : 0xFF00FF00) : (x < 8 ? 0x00000000 : 0xFF0000FF);
    }
  }
  return image;
}

// The pixel at x, y of a bitmap, read back top-down as 0x00RRGGBB.
std::uint32_t pixelOf(HBITMAP bitmap, int x, int y) {
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = 16;
  // A negative height asks for the top row first, which the y * 16 + x index below relies on.
  info.bmiHeader.biHeight = -16;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  std::vector<std::uint32_t> bits(256);
  HDC screen = GetDC(nullptr);
  GetDIBits(screen, bitmap, 0, 16, bits.data(), &info, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  return bits[static_cast<std::size_t>(y * 16 + x)] & 0x00FFFFFF;
}

TEST(Win32Icon, KeepsTheColoursWhereTheyWereAndMasksTheClearPixels) {
  win32::UniqueIcon icon = win32::makeIcon(quadrants());
  ASSERT_TRUE(icon);
  ICONINFO info = {};
  ASSERT_TRUE(GetIconInfo(icon.get(), &info));
  // GetIconInfo creates both bitmaps anew and leaves the caller to delete them, so each gets an
  // owner at once.
  win32::UniqueBitmap colour(info.hbmColor);
  win32::UniqueBitmap mask(info.hbmMask);
  EXPECT_EQ(pixelOf(colour.get(), 2, 2), 0xFF0000u);    // red, top left
  EXPECT_EQ(pixelOf(colour.get(), 12, 2), 0x00FF00u);   // green, top right
  EXPECT_EQ(pixelOf(colour.get(), 12, 12), 0x0000FFu);  // blue, bottom right
  // A set mask bit reads back as white and lets the background show; a clear bit reads as black.
  EXPECT_EQ(pixelOf(mask.get(), 2, 12), 0xFFFFFFu);     // clear: masked out
  EXPECT_EQ(pixelOf(mask.get(), 12, 12), 0u);
}

TEST(Win32Icon, AnEmptyOrMisshapenImageMakesNoIcon) {
  EXPECT_FALSE(win32::makeIcon(platform::Image{}));
  // Ten pixels cannot fill the 256 that 16 by 16 calls for.
  EXPECT_FALSE(win32::makeBitmap(platform::Image{16, 16, std::vector<std::uint32_t>(10)}));
}

}  // namespace
