#include "swap_area.h"

#include <fcntl.h>
#include <sys/swap.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <thread>
#include <utility>
#include <vector>

#include "platform/linux/file_descriptor.h"
#include "run_program.h"

namespace effect {

namespace {

constexpr std::size_t kChunk = 1 << 20;
constexpr int kSwapoffTries = 5;
constexpr std::chrono::seconds kSwapoffPause{2};

[[noreturn]] void fail(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

int errorOf(int result) {
  return result == 0 ? 0 : errno;
}

// /proc/swaps writes a space in a path as an escape, and the bench's paths have none.
bool listedInProcSwaps(const std::string& path) {
  std::ifstream swaps("/proc/swaps");
  std::string line;
  while (std::getline(swaps, line)) {
    if (line.compare(0, path.size() + 1, path + " ") == 0) return true;
  }
  return false;
}

}  // namespace

SwapCalls machineSwapCalls() {
  return {
      [](const std::string& path) {
        runProgram({"mkswap", path}, "package util-linux", true);
      },
      [](const std::string& path) { return errorOf(swapon(path.c_str(), 0)); },
      [](const std::string& path) { return errorOf(swapoff(path.c_str())); },
      listedInProcSwaps,
      [] { std::this_thread::sleep_for(kSwapoffPause); },
  };
}

// Written whole, since the kernel takes no swap file with holes; its pages are then dropped from
// the page cache so that they weigh on nobody.
SwapArea::File::File(const std::string& folder, std::uint64_t bytes, const SwapCalls& calls) {
  // /proc/swaps, read to see whether the area is on, writes these characters as escapes.
  if (folder.find_first_of(" \t\n\\") != std::string::npos) {
    throw std::runtime_error("the swap file's folder may hold no space or backslash: " + folder);
  }
  std::string name = folder + "/tavorix-swap.XXXXXX";
  linuxqt::FileDescriptor fd(mkstemp(name.data()));
  if (fd.get() < 0) fail("cannot make a file in " + folder);
  path_ = name;
  try {
    const std::vector<char> zeros(kChunk, 0);
    for (std::uint64_t written = 0; written < bytes; written += kChunk) {
      if (write(fd.get(), zeros.data(), kChunk) != static_cast<ssize_t>(kChunk)) {
        fail("cannot write " + path_);
      }
    }
    if (fsync(fd.get()) != 0) fail("cannot write " + path_);
    posix_fadvise(fd.get(), 0, 0, POSIX_FADV_DONTNEED);
    if (!fd.close()) fail("cannot write " + path_);
    calls.prepare(path_);
  } catch (...) {
    unlink(path_.c_str());
    throw;
  }
}

SwapArea::File::~File() {
  if (!kept_) unlink(path_.c_str());
}

SwapArea::SwapArea(const std::string& folder, std::uint64_t bytes, SwapCalls calls)
    : calls_(std::move(calls)), file_(folder, bytes, calls_) {
  if (const int error = calls_.on(path()); error != 0) {
    throw SwapRefused("the machine refuses a swap area at " + path() + " (" + std::strerror(error) +
                      ")");
  }
}

SwapArea::~SwapArea() {
  const std::string& file = path();
  for (int tries = 1;; ++tries) {
    const int error = calls_.off(file);
    // Where someone else turned it off, there is nothing left to wait for.
    if (error == 0 || !calls_.listed(file)) return;
    const char* reason = std::strerror(error);
    if (tries == kSwapoffTries) {
      std::fprintf(stderr,
                   "effect: cannot turn off the swap area %s (%s); it is left on: turn it off "
                   "with swapoff %s and remove the file\n",
                   file.c_str(), reason, file.c_str());
      file_.keep();
      return;
    }
    std::fprintf(stderr, "effect: cannot turn off the swap area %s (%s); trying again\n",
                 file.c_str(), reason);
    calls_.pause();
  }
}

}  // namespace effect
