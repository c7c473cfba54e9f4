/*
 * Creates a child control group with a memory limit and reads its usage and page cache from the
 * kernel's files. The constructor picks cgroup v1 or v2 once, and v2_ then selects the file and
 * field names. A process counts against the limit only after join(). The destructor moves the
 * calling process back to the parent, and any other member must have ended by then.
 */
#include "memory_group.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace effect {

namespace {

constexpr const char* kV1Root = "/sys/fs/cgroup/memory";
constexpr const char* kV2Root = "/sys/fs/cgroup";

std::string readFile(const std::string& path) {
  std::ifstream file(path);
  if (!file) throw std::runtime_error("cannot read " + path + ": " + std::strerror(errno));
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

void writeFile(const std::string& path, const std::string& text) {
  std::ofstream file(path);
  file << text;
  // The text may stay buffered until the close, so a value the kernel refuses is seen only after
  // it.
  file.close();
  if (!file) throw std::runtime_error("cannot write " + path + ": " + std::strerror(errno));
}

bool isDirectory(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// The group of this process under the controller's mount, from /proc/self/cgroup: "N:memory:/p"
// for v1, "0::/p" for v2. In a container the mount may be the group itself.
std::string ownGroup(const std::string& root, const std::string& controllers) {
  std::istringstream lines(readFile("/proc/self/cgroup"));
  std::string line;
  while (std::getline(lines, line)) {
    // For "4:memory:/a" the colons are at 1 and 8, which gives the controller "memory" and the
    // path "/a". For "0::/a" they are at 1 and 2, and the controller list is empty, as the v2
    // caller asks.
    const auto first = line.find(':');
    const auto second = line.find(':', first + 1);
    if (first == std::string::npos || second == std::string::npos) continue;
    if (line.substr(first + 1, second - first - 1) != controllers) continue;
    const std::string path = root + line.substr(second + 1);
    return isDirectory(path) ? path : root;
  }
  return root;
}

std::uint64_t statField(const std::string& stat, const std::string& name) {
  std::istringstream lines(stat);
  std::string key;
  std::uint64_t value = 0;
  while (lines >> key >> value) {
    // Compares the whole key, so "file" does not match "file_mapped".
    if (key == name) return value;
  }
  throw std::runtime_error("no " + name + " in memory.stat");
}

}  // namespace

MemoryGroup::MemoryGroup(std::uint64_t limitBytes) : limitBytes_(limitBytes) {
  // v1 is tried first: where both versions are mounted, its memory directory shows that v1 has the
  // memory controller.
  if (isDirectory(kV1Root)) {
    parent_ = ownGroup(kV1Root, "memory");
  } else if (readFile(std::string(kV2Root) + "/cgroup.controllers").find("memory") !=
             std::string::npos) {
    v2_ = true;
    parent_ = ownGroup(kV2Root, "");
  } else {
    throw std::runtime_error("this machine has no memory controller");
  }
  // The process id keeps runs at the same time apart.
  path_ = parent_ + "/tavorix-effect-" + std::to_string(getpid());
  if (mkdir(path_.c_str(), 0755) != 0) {
    throw std::runtime_error("cannot make the control group " + path_ + ": " +
                             std::strerror(errno));
  }
  try {
    writeFile(path_ + (v2_ ? "/memory.max" : "/memory.limit_in_bytes"), std::to_string(limitBytes));
  } catch (...) {
    // A throwing constructor gets no destructor call, so the new group is removed here.
    rmdir(path_.c_str());
    throw;
  }
}

MemoryGroup::~MemoryGroup() {
  try {
    // The kernel refuses to remove a group that still has processes, so this one leaves first.
    writeFile(parent_ + "/cgroup.procs", std::to_string(getpid()));
  } catch (const std::exception&) {
    // Removing the group fails below, and says where it is left.
  }
  if (rmdir(path_.c_str()) != 0) {
    std::fprintf(stderr, "effect: the control group %s is left: %s\n", path_.c_str(),
                 std::strerror(errno));
  }
}

void MemoryGroup::join(pid_t pid) const {
  writeFile(path_ + "/cgroup.procs", std::to_string(pid));
}

std::uint64_t MemoryGroup::usageBytes() const {
  // This figure includes the group's page cache, so free memory worked out from it falls as files
  // are read.
  return std::stoull(readFile(path_ + (v2_ ? "/memory.current" : "/memory.usage_in_bytes")));
}

std::uint64_t MemoryGroup::cacheBytes() const {
  return statField(readFile(path_ + "/memory.stat"), v2_ ? "file" : "cache");
}

}  // namespace effect
