// Reads a built tavorix.exe as data, without starting it, and checks what Windows reads from it
// before the program runs: its manifest, its icon group and its version record.
//   resource_check PROGRAM.exe VERSION
// Prints what it checks; exits 0 when every check held.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <string_view>

namespace {

// Raised by each failed check and turned into the exit code at the end, so one run reports all
// failures it can reach.
int failures = 0;

void check(bool held, const std::string& what) {
  std::printf("%s: %s\n", held ? "ok" : "FAILED", what.c_str());
  if (!held) ++failures;
}

// The view points into the loaded module and copies nothing, so it must not be used after
// FreeLibrary. A missing resource gives an empty view.
std::string_view resource(HMODULE module, LPCWSTR name, LPCWSTR type) {
  HRSRC found = FindResourceW(module, name, type);
  if (found == nullptr) return {};
  HGLOBAL loaded = LoadResource(module, found);
  if (loaded == nullptr) return {};
  return {static_cast<const char*>(LockResource(loaded)), SizeofResource(module, found)};
}

void checkManifest(HMODULE module) {
  const std::string_view manifest = resource(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
  check(!manifest.empty(), "a manifest (resource 1 of type 24)");
  const auto holds = [&](const char* text, const std::string& what) {
    check(manifest.find(text) != std::string_view::npos, what);
  };
  holds("level=\"asInvoker\"", "it runs as the invoker, never asking for elevation");
  holds("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"",
        "it asks for Common Controls 6");
  holds("<dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">true</dpiAware>",
        "aware of the system's dpi where per-monitor awareness is not known (Windows 7 to 8.1)");
  holds(
      "<dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">"
      "PerMonitorV2</dpiAwareness>",
      "aware of each screen's dpi, version 2");
  holds("{35138b9a-5d96-4fbd-8e2d-a2440225f93a}", "supported: Windows 7");
  holds("{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}", "supported: Windows 8");
  holds("{1f676c76-80e1-4239-95bb-83d0f6d0da78}", "supported: Windows 8.1");
  holds("{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}", "supported: Windows 10 and 11");
}

#pragma pack(push, 2)
struct GroupEntry {
  BYTE width, height, colourCount, reserved;
  WORD planes, bitCount;
  DWORD bytes;
  WORD id;
};
#pragma pack(pop)

// The 256-pixel PNG is compressed, and Windows decodes it into an icon of its size.
void checkPng(std::string_view png) {
  constexpr std::size_t kRawPixels = 256 * 256 * 4;
  check(png.size() < kRawPixels, "the PNG (" + std::to_string(png.size()) +
                                     " bytes) is smaller than its raw pixels (" +
                                     std::to_string(kRawPixels) + " bytes)");
  HICON icon = CreateIconFromResourceEx(reinterpret_cast<PBYTE>(const_cast<char*>(png.data())),
                                        static_cast<DWORD>(png.size()), TRUE, 0x00030000, 256, 256,
                                        LR_DEFAULTCOLOR);
  ICONINFO info{};
  BITMAP bitmap{};
  const bool decoded = icon != nullptr && GetIconInfo(icon, &info) &&
                       GetObjectW(info.hbmColor, sizeof bitmap, &bitmap) == sizeof bitmap &&
                       bitmap.bmWidth == 256 && bitmap.bmHeight == 256;
  check(decoded, "Windows decodes the PNG into an icon of 256 x 256");
  if (info.hbmColor != nullptr) DeleteObject(info.hbmColor);
  if (info.hbmMask != nullptr) DeleteObject(info.hbmMask);
  if (icon != nullptr) DestroyIcon(icon);
}

void checkIcon(HMODULE module) {
  const std::string_view group = resource(module, L"MAINICON", MAKEINTRESOURCEW(14));
  check(group.size() >= 6, "an icon group MAINICON");
  if (group.size() < 6) return;
  WORD count = 0;
  std::memcpy(&count, group.data() + 4, sizeof count);
  std::set<int> trueColour;
  bool palette32 = false;
  bool png256 = false;
  std::string_view pngImage;
  for (WORD i = 0; i < count && 6 + (i + 1) * sizeof(GroupEntry) <= group.size(); ++i) {
    GroupEntry entry;
    std::memcpy(&entry, group.data() + 6 + i * sizeof(GroupEntry), sizeof entry);
    // 256 is written as 0.
    const int size = entry.width == 0 ? 256 : entry.width;
    if (entry.bitCount == 32) trueColour.insert(size);
    palette32 |= size == 32 && entry.bitCount == 8;
    if (size == 256) {
      const std::string_view image = resource(module, MAKEINTRESOURCEW(entry.id), RT_ICON);
      png256 = image.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8);
      if (png256) pngImage = image;
    }
  }
  std::string sizes;
  for (const int size : trueColour) sizes += " " + std::to_string(size);
  check(
      trueColour == std::set<int>{16, 20, 24, 32, 40, 48, 64, 256},
      "the dial at 16, 20, 24, 32, 40, 48, 64 and 256 pixels in true colour (holds" + sizes + ")");
  check(palette32, "the dial at 32 pixels in 256 colours");
  check(png256, "the 256-pixel image stored as a PNG");
  if (png256) checkPng(pngImage);
}

void checkVersion(const wchar_t* path, const std::wstring& version) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(path, &ignored);
  std::string block(size, '\0');
  check(size != 0 && GetFileVersionInfoW(path, 0, size, block.data()), "a version record");
  if (size == 0) return;
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  // The pointer received here leads into the block, which must stay alive and unchanged while it
  // is read.
  if (!VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length)) return;
  wchar_t numbers[64];
  std::swprintf(numbers, 64, L"%u.%u.%u.%u", HIWORD(fixed->dwFileVersionMS),
                LOWORD(fixed->dwFileVersionMS), HIWORD(fixed->dwFileVersionLS),
                LOWORD(fixed->dwFileVersionLS));
  check(version == numbers, "the file version is the project's");
  wchar_t* text = nullptr;
  // Only this one string table is looked up; a product version stored under another one counts as
  // missing.
  if (VerQueryValueW(block.data(), L"\\StringFileInfo\\040904E4\\ProductVersion",
                     reinterpret_cast<void**>(&text), &length)) {
    check(version == text, "the product version text is the project's");
  } else {
    check(false, "a product version text");
  }
}

}  // namespace

// Exits with 2 for wrong arguments and 1 for a failed load or check. The module is freed only
// after both resource checks, while the version is read from the path and needs no module.
int wmain(int argc, wchar_t** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: resource_check PROGRAM.exe VERSION\n");
    return 2;
  }
  HMODULE module = LoadLibraryExW(argv[1], nullptr, LOAD_LIBRARY_AS_DATAFILE);
  check(module != nullptr, "the program loads as data");
  if (module == nullptr) return 1;
  checkManifest(module);
  checkIcon(module);
  FreeLibrary(module);
  checkVersion(argv[1], argv[2]);
  std::fflush(stdout);
  return failures == 0 ? 0 : 1;
}
