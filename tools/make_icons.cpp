// Build tool: writes the application's dial as a Windows icon (16, 20, 24, 32, 40, 48 and 64
// pixels in true colour, 32 in 256 colours, 256 as a PNG) and as PNG files of the sizes asked for.
#include <charconv>
#include <cstdio>
#include <exception>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <zlib.h>

#include "ui/dial_icon.h"
#include "ui/icon_files.h"

namespace {

// Replaces any existing file. The stream keeps its failure state, so the one check after close
// covers opening, writing and the final flush.
void writeFile(const std::string& path, const tavorix::Bytes& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  file.close();
  if (!file) throw std::runtime_error("cannot write " + path);
}

// The pixels deflated at zlib's best compression.
tavorix::Bytes deflatedZlib(const tavorix::Bytes& raw) {
  uLongf length = compressBound(static_cast<uLong>(raw.size()));
  tavorix::Bytes out(length);
  if (compress2(out.data(), &length, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK)
    throw std::runtime_error("cannot compress the PNG's pixels");
  out.resize(length);
  return out;
}

// Comparing end with the end of the text refuses trailing characters: "32px" parses as 32 but
// stops at the p.
int pngSizeFrom(const std::string& text) {
  int size = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
  if (error != std::errc() || end != text.data() + text.size() || size < 16 || size > 1024)
    throw std::runtime_error("the PNG size must be a whole number from 16 to 1024");
  return size;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc % 2 != 0) {
    std::fprintf(stderr, "usage: make_icons OUT.ico [OUT.png SIZE]...\n");
    return 2;
  }
  try {
    using tavorix::IcoColours;
    // The sizes Windows asks for at 100 to 200 % and in its large views, each drawn at its size.
    std::vector<tavorix::IcoImage> images;
    for (const int size : {16, 20, 24, 32, 40, 48, 64}) images.push_back({tavorix::dialIcon(size)});
    images.push_back({tavorix::dialIcon(32), IcoColours::kPalette256});
    images.push_back({tavorix::dialIcon(256), IcoColours::kPng});
    writeFile(argv[1], tavorix::icoFile(images, deflatedZlib));
    for (int i = 2; i < argc; i += 2)
      writeFile(argv[i],
                tavorix::pngFile(tavorix::dialIcon(pngSizeFrom(argv[i + 1])), deflatedZlib));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "make_icons: %s\n", error.what());
    return 1;
  }
  return 0;
}
