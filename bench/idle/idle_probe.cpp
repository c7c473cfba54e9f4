// One program at rest, measured from outside: the time from its start to its icon docked in the
// tray host, then the processor time it takes over a stretch of seconds and its memory after it.
//   idle_probe [--then COMMAND] LABEL WINDOW-CLASS SECONDS PROGRAM [ARGS...]
// With --then, COMMAND runs once the icon has docked and must end with status 0 before the
// stretch begins (it brings the program into the state to measure). Needs a display with an
// XEmbed tray host. Prints
//   idle program=LABEL start_to_icon_ms=... cpu_pct=... rss_kib=... pss_kib=...
// and ends the program with SIGTERM.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "common/tray_host.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// The started program; ended with SIGTERM when the probe is done with it.
class Child {
 public:
  explicit Child(char** argv) {
    if (posix_spawn(&pid_, argv[0], nullptr, nullptr, argv, environ) != 0) {
      throw std::runtime_error(std::string("cannot start ") + argv[0]);
    }
  }
  ~Child() {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  pid_t pid() const { return pid_; }
  bool running() const { return waitpid(pid_, nullptr, WNOHANG) == 0; }

 private:
  pid_t pid_ = 0;
};

// Every thread's processor time, those that ended included.
std::chrono::nanoseconds processorTime(pid_t pid) {
  clockid_t clock = 0;
  timespec time = {};
  if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &time) != 0) {
    throw std::runtime_error("cannot read the program's processor time");
  }
  return std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
}

// A "Name:   N kB" line of the process's summed memory map.
long rollupKib(pid_t pid, const std::string& name) {
  std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
  std::string line;
  while (std::getline(rollup, line)) {
    if (line.rfind(name + ":", 0) == 0)
      return std::strtol(line.c_str() + name.size() + 1, nullptr, 10);
  }
  throw std::runtime_error("no " + name + " in the program's memory map");
}

// Runs a command with no arguments to its end; throws unless it ends with status 0.
void runToSuccess(char* command) {
  char* argv[] = {command, nullptr};
  pid_t pid = 0;
  int status = 0;
  if (posix_spawn(&pid, command, nullptr, nullptr, argv, environ) != 0 ||
      waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error(std::string(command) + " failed");
  }
}

}  // namespace

int main(int argc, char** argv) {
  char* then = nullptr;
  if (argc > 2 && std::strcmp(argv[1], "--then") == 0) {
    then = argv[2];
    argc -= 2;
    argv += 2;
  }
  if (argc < 5) {
    std::fprintf(
        stderr,
        "usage: idle_probe [--then COMMAND] LABEL WINDOW-CLASS SECONDS PROGRAM [ARGS...]\n");
    return 2;
  }
  const std::string label = argv[1];
  const std::string windowClass = argv[2];
  const double seconds = std::atof(argv[3]);
  try {
    bench::TrayHostDisplay display;
    display.trayHost();  // throws when no tray host runs
    const auto started = Clock::now();
    Child program(argv + 4);
    while (!display.docked(windowClass)) {
      if (!program.running()) throw std::runtime_error("the program ended before its icon docked");
      if (Clock::now() - started > std::chrono::seconds(30)) {
        throw std::runtime_error("no icon of class " + windowClass + " docked within 30 s");
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const auto docked = Clock::now();
    if (then != nullptr) runToSuccess(then);
    const auto measured = Clock::now();

    const auto usedBefore = processorTime(program.pid());
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const auto used = processorTime(program.pid()) - usedBefore;
    const auto elapsed = Clock::now() - measured;
    if (!program.running()) throw std::runtime_error("the program ended while at rest");

    std::printf("idle program=%s start_to_icon_ms=%.1f cpu_pct=%.3f rss_kib=%ld pss_kib=%ld\n",
                label.c_str(), std::chrono::duration<double, std::milli>(docked - started).count(),
                100.0 * std::chrono::duration<double>(used).count() /
                    std::chrono::duration<double>(elapsed).count(),
                rollupKib(program.pid(), "Rss"), rollupKib(program.pid(), "Pss"));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "idle_probe (%s): %s\n", label.c_str(), error.what());
    return 1;
  }
  return 0;
}
