// A /proc file kept open and read whole from its start at each call: the kernel writes the text
// anew for a read from offset 0, and the status and CPU ticks read one every second, for which
// opening and closing the file cost as much as the read itself.
#pragma once

#include <string>

#include "platform/linux/file_descriptor.h"

namespace linuxqt {

class ProcFile {
 public:
  explicit ProcFile(std::string path) : path_(std::move(path)) {}

  // The whole file into text, whose capacity is kept from call to call; false when it cannot be
  // opened or read (the next call opens it again).
  bool read(std::string& text);

  const std::string& path() const { return path_; }

 private:
  std::string path_;
  FileDescriptor file_;
};

}  // namespace linuxqt
