// The hive's file: POSIX reads, an atomic replace, damaged files kept, the earlier file migrated.
#include "platform/linux/hive_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "platform/linux/atomic_file.h"
#include "platform/linux/config_folder.h"
#include "platform/linux/file_descriptor.h"

namespace linuxqt {

namespace {

[[noreturn]] void failFile(const std::string& what, const std::string& path) {
  throw std::runtime_error("cannot " + what + " " + path + ": " + std::strerror(errno));
}

// The file's bytes, or nothing when it does not exist.
std::optional<std::string> readWhole(const std::string& path) {
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) {
    if (errno == ENOENT) return std::nullopt;
    failFile("open", path);
  }
  std::string text;
  char buffer[8192];
  for (;;) {
    const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) failFile("read", path);
    if (got == 0) return text;
    text.append(buffer, static_cast<std::size_t>(got));
  }
}

// Keeps a damaged file for the user to look at; the next save starts a new one.
[[noreturn]] void moveAside(const std::string& path, const HiveFormatError& error) {
  for (int attempt = 1; attempt < 100; ++attempt) {
    const std::string aside = path + ".bad" + (attempt == 1 ? "" : "." + std::to_string(attempt));
    if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) {
      throw HiveMovedAside("the registry file " + path + " is damaged (" + error.what() +
                           "); it was kept as " + aside + " and the settings start anew");
    }
    if (errno != EEXIST) break;
  }
  throw std::runtime_error("the registry file " + path + " is damaged (" + error.what() +
                           ") and cannot be moved aside");
}

std::string folderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

// The earlier file, moved over to the new one; nothing when there is none.
std::optional<Hive> migrate(const std::string& path) {
  const std::string earlier = folderOf(path) + "/registry.hive";
  const std::optional<std::string> text = readWhole(earlier);
  if (!text) return std::nullopt;
  Hive hive;
  try {
    hive = parseLegacyHive(*text);
  } catch (const HiveFormatError& error) {
    moveAside(earlier, error);
  }
  try {
    saveHive(path, hive);
  } catch (const std::runtime_error&) {
    return hive;  // the earlier file stays for the next start
  }
  ::rename(earlier.c_str(), (earlier + ".old").c_str());
  return hive;
}

}  // namespace

std::string defaultHivePath() {
  return configFolder() + "/tavorix/registry.reg";
}

Hive loadHive(const std::string& path) {
  const std::optional<std::string> text = readWhole(path);
  if (!text) {
    if (std::optional<Hive> migrated = migrate(path)) return *migrated;
    return {};
  }
  try {
    return parseHive(*text);
  } catch (const HiveFormatError& error) {
    moveAside(path, error);
  }
}

Hive readHive(const std::string& path) {
  std::string read = path;
  std::optional<std::string> text = readWhole(read);
  bool legacy = false;
  if (!text) {
    read = folderOf(path) + "/registry.hive";
    text = readWhole(read);
    legacy = true;
  }
  if (!text) return {};
  try {
    return legacy ? parseLegacyHive(*text) : parseHive(*text);
  } catch (const HiveFormatError& error) {
    throw std::runtime_error("the registry file " + read + " is damaged (" + error.what() +
                             "); it is left as it is");
  }
}

void saveHive(const std::string& path, const Hive& hive) {
  writeFileAtomically(path, formatHive(hive));
}

}  // namespace linuxqt
