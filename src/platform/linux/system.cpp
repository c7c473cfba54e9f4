// Version (always the NT family's id), time conversion, /proc/self/exe, the C library's decimal
// point (QApplication has set the numeric locale from the environment) and Qt's group separator.
#include "platform/linux/system.h"

#include <unistd.h>

#include <QLocale>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "platform/common/file_time.h"

namespace linuxqt {

bool LinuxSystem::osVersion(std::uint32_t& platformId) {
  // The performance data this backend gives is the NT family's kind.
  platformId = platform::kPlatformWin32Nt;
  return true;
}

bool LinuxSystem::systemTimeToFileTime(const platform::SystemTime& time, std::int64_t& fileTime) {
  return platform::common::systemTimeToFileTime(time, fileTime);
}

std::string LinuxSystem::programPath() {
  std::string path(4096, '\0');
  const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
  if (length <= 0 || static_cast<std::size_t>(length) >= path.size()) {
    throw std::runtime_error("cannot find the program's file in /proc/self/exe");
  }
  path.resize(static_cast<std::size_t>(length));
  return path;
}

char separatorFrom(const char* text, char fallback) {
  if (text == nullptr || text[0] == '\0') return fallback;
  if (std::strlen(text) == 1) return text[0];
  // The no-break spaces U+00A0 and U+202F that many locales group digits with.
  if (std::strcmp(text, "\xC2\xA0") == 0 || std::strcmp(text, "\xE2\x80\xAF") == 0) return ' ';
  return fallback;
}

char LinuxSystem::decimalSeparator() {
  return separatorFrom(std::localeconv()->decimal_point, '.');
}

std::string LinuxSystem::thousandsSeparator() {
  // Qt's system locale takes its numbers from LC_ALL, then LC_NUMERIC, then LANG, read once a
  // process: the answer never changes, and the status tick asks every second.
  if (!thousandsSeparator_) thousandsSeparator_ = QLocale::system().groupSeparator().toStdString();
  return *thousandsSeparator_;
}

void LinuxSystem::writeDiagnostic(const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace linuxqt
