#include "files.h"

#include <cstdio>

namespace e2e {

std::wstring onDriveZ(const std::wstring& unixPath) {
  std::wstring path = L"Z:" + unixPath;
  for (wchar_t& c : path) c = c == L'/' ? L'\\' : c;
  return path;
}

std::string fileText(const std::wstring& path) {
  std::string text;
  if (FILE* file = _wfopen(path.c_str(), L"rb")) {
    char buffer[4096];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
      text.append(buffer, got);
    std::fclose(file);
  }
  return text;
}

namespace {

// The figure of the line that starts with label set to kib, over the spaces and digits between
// the label and " kB"; false where there is no such line or the figure does not fit.
bool setFigure(std::string& text, const std::string& label, long long kib) {
  const std::size_t line = text.find("\n" + label);
  if (line == std::string::npos) return false;
  const std::size_t from = line + 1 + label.size();
  const std::size_t to = text.find(" kB\n", from);
  const std::string figure = std::to_string(kib);
  if (to == std::string::npos || figure.size() + 1 > to - from) return false;
  text.replace(from, to - from, std::string(to - from - figure.size(), ' ') + figure);
  return true;
}

// The text, after the new line put before it, written back over the file's own bytes.
bool rewrite(const std::wstring& path, const std::string& text) {
  FILE* file = _wfopen(path.c_str(), L"r+b");
  if (file == nullptr) return false;
  const bool written = std::fwrite(text.data() + 1, 1, text.size() - 1, file) == text.size() - 1;
  return std::fclose(file) == 0 && written;
}

}  // namespace

bool setFreeMemory(const std::wstring& path, long mb) {
  // With a new line before the first one, so that every line starts after one.
  std::string text = "\n" + fileText(path);
  return setFigure(text, "MemAvailable:", mb * 1024LL) &&
         setFigure(text, "MemFree:", mb * 1024LL) && setFigure(text, "Buffers:", 0) &&
         setFigure(text, "Cached:", 0) && rewrite(path, text);
}

bool setTotalMemory(const std::wstring& path, long mb) {
  std::string text = "\n" + fileText(path);
  return setFigure(text, "MemTotal:", mb * 1024LL) && rewrite(path, text);
}

}  // namespace e2e
