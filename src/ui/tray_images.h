// The 34 pictures of the tray icon: the free amount in MB as a coloured number, and the disabled
// dial.
#pragma once

#include <vector>

#include "platform/types.h"
#include "toolkit/image_list.h"

namespace tavorix {

inline constexpr int kTrayImageSize = 16;
inline constexpr int kTrayImageCount = 34;
// Images below this show their own index as a number; a figure from it up shows the program's
// icon instead.
inline constexpr int kDisabledTrayImage = 33;

// Image index (0 to 33), size x size (16 by default, the least) and fully opaque: 0 to 5 white on
// red, 6 to 9 black on yellow, 10 to 32 black on green, 33 the dial crossed out in red. Each is
// drawn for its size: the number in a font of that size, the dial and its cross drawn at it.
platform::Image trayImage(int index, int size = kTrayImageSize);

// The sides the tray's pictures are drawn at: the notification area's own first, then, where the
// area picks among several, those panels of the usual heights and their doubles ask for.
std::vector<int> trayImageSizes(int shownSize, bool areaPicksSize);

// Appends the 34 images in index order, each at every side of sizes.
void addTrayImages(toolkit::ImageList& list, const std::vector<int>& sizes = {kTrayImageSize});

// The program's dial at every side of sizes, for the tray.
std::vector<platform::Image> trayDialIcon(const std::vector<int>& sizes);

}  // namespace tavorix
