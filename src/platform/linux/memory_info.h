// The memory status from /proc/meminfo.
#pragma once

#include <string>
#include <string_view>

#include "platform/linux/proc_file.h"
#include "platform/memory.h"

namespace linuxqt {

// total = MemTotal, available = MemAvailable (or, without it, MemFree + Buffers + Cached), the
// page file = memory plus swap. Throws std::runtime_error naming the field for a text that lacks
// a field or holds a bad one.
platform::MemoryStatus parseMeminfo(std::string_view text);

class LinuxMemoryInfo : public platform::MemoryInfo {
 public:
  explicit LinuxMemoryInfo(std::string path = "/proc/meminfo") : file_(std::move(path)) {}
  platform::MemoryStatus memoryStatus() override;

 private:
  ProcFile file_;
  std::string text_;  // kept for its capacity: the status tick reads the file every second
};

}  // namespace linuxqt
