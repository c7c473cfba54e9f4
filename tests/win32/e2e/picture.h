// Pictures of the screen, taken by ImageMagick's import from the display Wine draws on.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace e2e {

// The screen's area around `shown` into `file`; checks that import starts.
void takePicture(RECT shown, const std::wstring& file);

// The screen's pixels in the area, row by row: another process's window gives no pixels of its
// own, so they are copied from the screen.
std::vector<COLORREF> screenPixels(RECT area);

// An area of the screen as it shows, its pixels row by row.
struct ShownArea {
  RECT box = {};  // on the screen
  std::vector<COLORREF> pixels;
  int width() const { return box.right - box.left; }
  int height() const { return box.bottom - box.top; }
  COLORREF at(int x, int y) const { return pixels[static_cast<size_t>(y * width() + x)]; }
  // The box, in the area's coordinates, of the pixels unlike its commonest colour (the
  // background); right is below left where there are none.
  RECT inked() const;
};

ShownArea shownArea(RECT box);

// Whether every aligned 2 x 2 block of the box (in the area's coordinates), at one of the four
// alignments, is of one colour: a picture of half the size stretched twice over.
bool stretchedTwice(const ShownArea& shown, RECT box);

}  // namespace e2e
