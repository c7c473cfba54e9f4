// A second process of the benchmark's own that holds anonymous memory and touches every page of it
// again every 100 ms, as a program in use would; its resident set and major faults are read from
// /proc.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>

namespace effect {

class OtherProcess {
 public:
  // Forks the process; it ends with this one.
  explicit OtherProcess(std::size_t holdBytes);
  ~OtherProcess();
  OtherProcess(const OtherProcess&) = delete;
  OtherProcess& operator=(const OtherProcess&) = delete;

  pid_t pid() const { return pid_; }
  std::uint64_t residentBytes() const;
  std::uint64_t majorFaults() const;
  // Waits until the process has touched all it holds once.
  void waitUntilResident(std::size_t bytes) const;

 private:
  pid_t pid_;
};

}  // namespace effect
