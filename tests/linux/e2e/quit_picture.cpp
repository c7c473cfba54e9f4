// Prints the pop-up menu's quit picture as the program's own drawing code makes it at a side, so
// that a check can hold the screen against it: one pixel a line, row by row, as its red, green,
// blue and alpha in decimal.
// usage: quit_picture SIDE
#include <cstdio>
#include <cstdlib>

#include "ui/dial_icon.h"

int main(int argc, char** argv) {
  const int side = argc == 2 ? std::atoi(argv[1]) : 0;
  if (side < 16 || side > 256) {
    std::fprintf(stderr, "usage: quit_picture SIDE (16 to 256)\n");
    return 2;
  }
  for (const std::uint32_t argb : tavorix::quitBitmap(side).pixels) {
    std::printf("%u %u %u %u\n", (argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF, argb >> 24);
  }
  return 0;
}
