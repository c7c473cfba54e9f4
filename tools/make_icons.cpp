// Build tool: writes the application's dial as a Windows icon (16 and 32 pixels) and as a PNG.
#include <charconv>
#include <cstdio>
#include <exception>
#include <fstream>
#include <stdexcept>
#include <string>

#include "ui/dial_icon.h"
#include "ui/icon_files.h"

namespace {

constexpr int kDefaultPngSize = 32;

void writeFile(const std::string& path, const tavorix::Bytes& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  file.close();
  if (!file) throw std::runtime_error("cannot write " + path);
}

int pngSizeFrom(const std::string& text) {
  int size = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
  if (error != std::errc() || end != text.data() + text.size() || size < 16 || size > 1024)
    throw std::runtime_error("the PNG size must be a whole number from 16 to 1024");
  return size;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: make_icons OUT.ico OUT.png [PNG-SIZE, default %d]\n",
                 kDefaultPngSize);
    return 2;
  }
  try {
    const int pngSize = argc == 4 ? pngSizeFrom(argv[3]) : kDefaultPngSize;
    writeFile(argv[1], tavorix::icoFile({tavorix::dialIcon(16), tavorix::dialIcon(32)}));
    writeFile(argv[2], tavorix::pngFile(tavorix::dialIcon(pngSize)));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "make_icons: %s\n", error.what());
    return 1;
  }
  return 0;
}
