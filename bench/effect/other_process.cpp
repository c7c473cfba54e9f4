#include "other_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>

#include "proc_status.h"

namespace effect {

namespace {

unsigned char* holdMemory(std::size_t bytes) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  void* held = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (held == MAP_FAILED) _exit(1);
  return static_cast<unsigned char*>(held);
}

std::size_t pageBytes() {
  return static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

[[noreturn]] void touchForever(std::size_t bytes) {
  volatile unsigned char* pages = holdMemory(bytes);
  for (unsigned char round = 1;; ++round) {
    for (std::size_t at = 0; at < bytes; at += pageBytes()) pages[at] = round;
    const timespec pause{0, 100'000'000};
    nanosleep(&pause, nullptr);
  }
}

// Each page gets its own number, so that no page is all one value that a swap could keep for free.
[[noreturn]] void fillOnceAndWait(std::size_t bytes, int requests, int replies) {
  unsigned char* pages = holdMemory(bytes);
  for (std::size_t at = 0; at < bytes; at += pageBytes()) {
    const std::uint64_t number = at / pageBytes() + 1;
    std::memcpy(pages + at, &number, sizeof number);
  }
  char request = 0;
  while (read(requests, &request, 1) == 1) {
    const auto start = std::chrono::steady_clock::now();
    // A read through a volatile view is done whatever the compiler sees of its use.
    const volatile unsigned char* view = pages;
    for (std::size_t at = 0; at < bytes; at += pageBytes()) static_cast<void>(view[at]);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (write(replies, &seconds, sizeof seconds) != sizeof seconds) break;
  }
  _exit(0);
}

// A pipe, as the owners of its two ends.
void makePipe(linuxqt::FileDescriptor& readEnd, linuxqt::FileDescriptor& writeEnd) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) {
    throw std::runtime_error(std::string("cannot make a pipe: ") + std::strerror(errno));
  }
  readEnd = linuxqt::FileDescriptor(ends[0]);
  writeEnd = linuxqt::FileDescriptor(ends[1]);
}

std::string procFile(pid_t pid, const char* name) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/" + name);
  std::stringstream text;
  text << file.rdbuf();
  if (!file) throw std::runtime_error("cannot read /proc/" + std::to_string(pid) + "/" + name);
  return text.str();
}

}  // namespace

OtherProcess::OtherProcess(std::size_t holdBytes, Habit habit) {
  linuxqt::FileDescriptor childRequests, childReplies;
  if (habit == Habit::Idle) {
    makePipe(childRequests, requests_);
    makePipe(replies_, childReplies);
  }
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error(std::string("cannot fork: ") + std::strerror(errno));
  if (pid_ > 0) return;
  if (habit == Habit::InUse) touchForever(holdBytes);
  fillOnceAndWait(holdBytes, childRequests.get(), childReplies.get());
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

std::uint64_t OtherProcess::swappedBytes() const {
  return statusBytes(procFile(pid_, "status"), "VmSwap");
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

double OtherProcess::touchAll() const {
  const char request = 't';
  double seconds = 0;
  if (requests_.get() < 0 || write(requests_.get(), &request, 1) != 1 ||
      read(replies_.get(), &seconds, sizeof seconds) != sizeof seconds) {
    throw std::runtime_error("the idle process did not touch its memory");
  }
  return seconds;
}

}  // namespace effect
