// Atomic file replacement on POSIX calls.
#include "platform/linux/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "platform/linux/file_descriptor.h"

namespace linuxqt {

namespace {

// Writes a text to a temporary file beside the target, flushes it and renames it over the target,
// after making the folders above it. Failures become exceptions worded from errno, so the failing
// call's errno has to survive until the message is built.
[[noreturn]] void failFile(const std::string& what, const std::string& path) {
  throw std::runtime_error("cannot " + what + " " + path + ": " + std::strerror(errno));
}

// Fails after taking the temporary file away, with the error that stopped the write.
[[noreturn]] void failAndRemove(const std::string& what, const std::string& temporary,
                                const std::string& shown) {
  // The unlink may set errno itself, which would hide the error that stopped the write.
  const int error = errno;
  ::unlink(temporary.c_str());
  errno = error;
  failFile(what, shown);
}

void makeFolders(const std::string& path) {
  // The search starts at 1 to skip the root's slash: "/a/b/c" makes "/a", then "/a/b".
  for (std::size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1)) {
    const std::string folder = path.substr(0, at);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) failFile("create", folder);
  }
}

}  // namespace

void writeFileAtomically(const std::string& path, const std::string& text, int mode) {
  makeFolders(path);
  const std::string temporary = path + ".tmp";
  {
    FileDescriptor file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC,
                               static_cast<mode_t>(mode)));
    if (file.get() < 0) failFile("create", temporary);
    std::size_t written = 0;
    while (written < text.size()) {
      const ssize_t put = ::write(file.get(), text.data() + written, text.size() - written);
      if (put < 0 && errno == EINTR) continue;
      if (put < 0) failAndRemove("write", temporary, temporary);
      // A write may take fewer bytes than offered; the next round continues from there.
      written += static_cast<std::size_t>(put);
    }
    // The flush comes before the rename, or a crash could leave the new name on missing data.
    if (::fsync(file.get()) != 0 || !file.close()) failAndRemove("write", temporary, temporary);
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) failAndRemove("replace", temporary, path);
}

}  // namespace linuxqt
