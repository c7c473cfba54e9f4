// Whole-file reads for /proc, which tells no size: one read with room to spare. The kernel writes
// a /proc text whole for a read and hands out as much of it as the buffer holds, so a read that
// leaves room has it all; a further read at the end, to see the end, would write the text anew
// (the cost of the read itself), and reads in pieces could join two different texts.
#include "platform/linux/proc_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace linuxqt {

namespace {

constexpr std::size_t kFirstBuffer = 4096;

}  // namespace

bool ProcFile::read(std::string& text) {
  if (file_.get() < 0) {
    file_ = FileDescriptor(::open(path_.c_str(), O_RDONLY | O_CLOEXEC));
    if (file_.get() < 0) return false;
  }
  std::size_t room = text.capacity() < kFirstBuffer ? kFirstBuffer : text.capacity();
  for (;;) {
    text.resize(room);
    const ssize_t got = ::pread(file_.get(), text.data(), room, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      text.clear();
      file_ = FileDescriptor();
      return false;
    }
    if (static_cast<std::size_t>(got) < room) {
      text.resize(static_cast<std::size_t>(got));
      return true;
    }
    room *= 2;  // filled: there may be more
  }
}

}  // namespace linuxqt
