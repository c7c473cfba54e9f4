/*
 * Forks a child that keeps a block of anonymous memory in use, and watches it from the parent
 * through /proc. The child stays in its touching loop until it is killed, while the parent should
 * call waitUntilResident() before relying on the sizes. The destructor kills and reaps the child.
 */
#include "other_process.h"

#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>

namespace effect {

namespace {

[[noreturn]] void holdAndTouch(std::size_t bytes) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  void* held = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  // _exit skips the exit handlers and stdio buffers copied from the parent, which would otherwise
  // run or be written twice.
  if (held == MAP_FAILED) _exit(1);
  auto* pages = static_cast<volatile unsigned char*>(held);
  const std::size_t pageBytes = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  for (unsigned char round = 1;; ++round) {
    // One write a page is enough to bring it back if it was swapped out; volatile keeps the
    // compiler from dropping these stores, which no one reads.
    for (std::size_t at = 0; at < bytes; at += pageBytes) pages[at] = round;
    const timespec pause{0, 100'000'000};
    nanosleep(&pause, nullptr);
  }
}

std::string procFile(pid_t pid, const char* name) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/" + name);
  std::stringstream text;
  text << file.rdbuf();
  if (!file) throw std::runtime_error("cannot read /proc/" + std::to_string(pid) + "/" + name);
  return text.str();
}

}  // namespace

OtherProcess::OtherProcess(std::size_t holdBytes) : pid_(fork()) {
  if (pid_ < 0) throw std::runtime_error(std::string("cannot fork: ") + std::strerror(errno));
  if (pid_ == 0) holdAndTouch(holdBytes);
}

OtherProcess::~OtherProcess() {
  kill(pid_, SIGKILL);
  // Reaping ensures the child is gone, and its memory group free of it, before destruction goes
  // on.
  waitpid(pid_, nullptr, 0);
}

std::uint64_t OtherProcess::residentBytes() const {
  std::istringstream fields(procFile(pid_, "statm"));
  std::uint64_t size = 0, resident = 0;
  fields >> size >> resident;
  // statm counts pages: 32768 pages of 4096 bytes are 128 MiB.
  return resident * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
}

// The 10th field after the command's closing parenthesis is majflt.
std::uint64_t OtherProcess::majorFaults() const {
  const std::string stat = procFile(pid_, "stat");
  // The command may itself contain spaces or parentheses, so counting starts after the last one,
  // skipping ") ".
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string field;
  for (int i = 0; i < 9; ++i) fields >> field;
  std::uint64_t faults = 0;
  fields >> faults;
  return faults;
}

void OtherProcess::waitUntilResident(std::size_t bytes) const {
  for (int tries = 0; residentBytes() < bytes; ++tries) {
    // 500 waits of 10 ms give it about 5 s.
    if (tries == 500) throw std::runtime_error("the other process did not fill its memory");
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace effect
