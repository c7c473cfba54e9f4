// A second process of the benchmark's own that holds anonymous memory, in one of two habits: in
// use, touching every page again every 100 ms; or idle, having filled its memory once and now
// sleeping until it is asked to touch all of it once. Its resident and swapped memory and its
// major faults are read from /proc.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>

#include "platform/linux/file_descriptor.h"

namespace effect {

enum class Habit { InUse, Idle };

class OtherProcess {
 public:
  // Forks the process; it ends with this one.
  OtherProcess(std::size_t holdBytes, Habit habit);
  ~OtherProcess();
  OtherProcess(const OtherProcess&) = delete;
  OtherProcess& operator=(const OtherProcess&) = delete;

  pid_t pid() const { return pid_; }
  std::uint64_t residentBytes() const;
  std::uint64_t swappedBytes() const;
  std::uint64_t majorFaults() const;
  // Waits until the process has touched all it holds once.
  void waitUntilResident(std::size_t bytes) const;
  // Has the idle process read a byte of each of its pages; the seconds that took it.
  double touchAll() const;

 private:
  linuxqt::FileDescriptor requests_;
  linuxqt::FileDescriptor replies_;
  pid_t pid_;
};

}  // namespace effect
