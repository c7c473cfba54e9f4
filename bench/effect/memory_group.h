// A memory control group of the benchmark's own, below the group the process runs in: a small
// simulated machine whose limit, usage and page cache the kernel accounts for us.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

namespace effect {

class MemoryGroup {
 public:
  // Creates the group with the limit (cgroup v1's memory controller, or v2 where that is what the
  // machine has); throws std::runtime_error saying why when it may not.
  explicit MemoryGroup(std::uint64_t limitBytes);
  // Moves this process back to the parent group and removes the group.
  ~MemoryGroup();
  MemoryGroup(const MemoryGroup&) = delete;
  MemoryGroup& operator=(const MemoryGroup&) = delete;

  // Moves a process into the group; what it forks afterwards is in it too.
  void join(pid_t pid) const;
  std::uint64_t usageBytes() const;
  // The group's own page cache.
  std::uint64_t cacheBytes() const;
  std::uint64_t limitBytes() const { return limitBytes_; }
  // "v1" or "v2".
  const char* version() const { return v2_ ? "v2" : "v1"; }

 private:
  std::string parent_;
  std::string path_;
  bool v2_ = false;
  std::uint64_t limitBytes_;
};

}  // namespace effect
