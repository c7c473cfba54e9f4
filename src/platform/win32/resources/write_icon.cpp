// Build tool: writes the program's icon resource file (one 32 x 32, 32-bit image) to the path
// given; a stand-in dial until the shared icon pixels land.
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int kSize = 32;

// 0xAARRGGBB: a disc split into red, green, yellow and blue quadrants, a dark rim.
std::uint32_t dialPixel(int x, int y) {
  const double dx = x + 0.5 - kSize / 2.0;
  const double dy = y + 0.5 - kSize / 2.0;
  const double distance2 = dx * dx + dy * dy;
  if (distance2 > 15.5 * 15.5) return 0x00000000;
  if (distance2 > 14.0 * 14.0) return 0xFF202020;
  if (dy < 0) return dx < 0 ? 0xFFFF0000 : 0xFF00C000;
  return dx < 0 ? 0xFF0000FF : 0xFFFFFF00;
}

void put16(std::vector<std::uint8_t>& out, unsigned value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  put16(out, value & 0xFFFF);
  put16(out, value >> 16);
}

std::vector<std::uint8_t> iconFile() {
  constexpr std::uint32_t kMaskStride = (kSize + 31) / 32 * 4;
  constexpr std::uint32_t kImageBytes = 40 + kSize * kSize * 4 + kMaskStride * kSize;
  std::vector<std::uint8_t> out;
  put16(out, 0);  // reserved
  put16(out, 1);  // icon
  put16(out, 1);  // one image
  out.push_back(kSize);
  out.push_back(kSize);
  out.push_back(0);  // no palette
  out.push_back(0);
  put16(out, 1);   // planes
  put16(out, 32);  // bits per pixel
  put32(out, kImageBytes);
  put32(out, 6 + 16);
  // The image: a bitmap header of twice the height (colour, then mask), rows from the bottom.
  put32(out, 40);
  put32(out, kSize);
  put32(out, kSize * 2);
  put16(out, 1);
  put16(out, 32);
  for (int i = 0; i < 6; ++i) put32(out, 0);
  for (int y = kSize - 1; y >= 0; --y) {
    for (int x = 0; x < kSize; ++x) put32(out, dialPixel(x, y));
  }
  for (int y = kSize - 1; y >= 0; --y) {
    std::vector<std::uint8_t> row(kMaskStride, 0);
    for (int x = 0; x < kSize; ++x) {
      if ((dialPixel(x, y) >> 24) < 0x80) row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: write_icon FILE.ico\n");
    return 2;
  }
  const std::vector<std::uint8_t> bytes = iconFile();
  std::FILE* file = std::fopen(argv[1], "wb");
  if (file == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  if (std::fclose(file) != 0 || !written) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
