// Whole-file reads for /proc, which tells no size: read from the start until the end.
#include "platform/linux/proc_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace linuxqt {

bool ProcFile::read(std::string& text) {
  if (file_.get() < 0) {
    file_ = FileDescriptor(::open(path_.c_str(), O_RDONLY | O_CLOEXEC));
    if (file_.get() < 0) return false;
  }
  text.clear();
  char chunk[4096];
  for (;;) {
    const ssize_t got = ::pread(file_.get(), chunk, sizeof chunk, static_cast<off_t>(text.size()));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      file_ = FileDescriptor();
      return false;
    }
    if (got == 0) return true;
    text.append(chunk, static_cast<std::size_t>(got));
  }
}

}  // namespace linuxqt
