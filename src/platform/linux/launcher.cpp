// The Linux launcher: the standard streams, the session's lock and hand-over, and both platforms.
//
// Implements: lines written whole to descriptors 1 and 2, the monotonic clock, plain sleeping;
// the lock and the hand-over of session_lock; the windowless platform on /proc, mmap and the
// hive file read only.
// Leaves out: any window, tray, event loop or shell in the windowless platform (they refuse).
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <clocale>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/common/windowless.h"
#include "platform/launcher.h"
#include "platform/linux/hive_file.h"
#include "platform/linux/linux_platform.h"
#include "platform/linux/memory_info.h"
#include "platform/linux/read_only_registry.h"
#include "platform/linux/session_lock.h"
#include "platform/linux/system.h"
#include "platform/linux/virtual_memory.h"

namespace linuxqt {

namespace {

void writeLine(int fd, const std::string& line) {
  const std::string text = line + "\n";
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t now = ::write(fd, text.data() + written, text.size() - written);
    if (now < 0 && errno == EINTR) continue;
    if (now <= 0) return;  // a closed stream loses the line
    written += static_cast<std::size_t>(now);
  }
}

class LinuxConsole : public platform::Console {
 public:
  void writeOut(const std::string& line) override { writeLine(STDOUT_FILENO, line); }
  void writeError(const std::string& line) override { writeLine(STDERR_FILENO, line); }
  std::uint64_t steadyMicroseconds() override {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
  }
  void pause(unsigned milliseconds) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  }
};

class LinuxLauncher : public platform::Launcher {
 public:
  platform::Console& console() override { return console_; }
  std::vector<std::string> toolkitOptions() override { return qtOptions(); }
  std::unique_ptr<platform::SessionLock> lockSession() override {
    return linuxqt::lockSession(sessionFolder());
  }
  void handOver() override { linuxqt::handOver(sessionFolder()); }
  std::unique_ptr<platform::Platform> createPlatform(
      const platform::AutoLaunchValue& autoLaunch,
      const std::vector<std::string>& toolkitArguments) override {
    return createLinuxPlatform(autoLaunch, toolkitArguments);
  }
  std::unique_ptr<platform::Platform> createWindowlessPlatform() override {
    return createWindowlessLinuxPlatform();
  }

 private:
  LinuxConsole console_;
};

}  // namespace

std::unique_ptr<platform::Platform> createWindowlessLinuxPlatform() {
  // The user's numbers, as Qt's application object sets them for the windowed program.
  std::setlocale(LC_ALL, "");
  return std::make_unique<platform::common::WindowlessPlatform<LinuxMemoryInfo, LinuxVirtualMemory,
                                                               ReadOnlyRegistry, LinuxSystem>>(
      defaultHivePath());
}

}  // namespace linuxqt

namespace platform {

std::unique_ptr<Launcher> createNativeLauncher() {
  return std::make_unique<linuxqt::LinuxLauncher>();
}

}  // namespace platform
