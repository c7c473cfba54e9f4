// A swap area of the benchmark's own: a file made for the run, turned on as swap while the run
// lasts, then turned off and removed. A swap area serves the whole machine while it is on, so
// only a run that asks for one makes it.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

namespace effect {

// The machine will not take a swap area (no root, a kernel or a file system without swap files).
class SwapRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What a swap area asks of the machine, so that a test can stand in for a swapoff that fails.
struct SwapCalls {
  // Writes the swap area's header into the file (mkswap).
  std::function<void(const std::string& path)> prepare;
  // Each returns 0, or the errno of its failure.
  std::function<int(const std::string& path)> on;
  std::function<int(const std::string& path)> off;
  // Whether the machine still lists the area as on.
  std::function<bool(const std::string& path)> listed;
  // The wait between two tries of off.
  std::function<void()> pause;
};

// mkswap, swapon, swapoff, /proc/swaps and a pause of 2 s.
SwapCalls machineSwapCalls();

class SwapArea {
 public:
  // Writes the file in the folder (on a disk's file system), prepares it with mkswap and turns it
  // on; throws SwapRefused where the machine refuses it, with the file removed again.
  SwapArea(const std::string& folder, std::uint64_t bytes, SwapCalls calls = machineSwapCalls());
  // Turns the area off, trying again a few times where the kernel cannot take the pages back
  // yet, and removes the file; an area still on is said with its path, and its file kept, since
  // a removed file could not be named to swapoff any more.
  ~SwapArea();
  SwapArea(const SwapArea&) = delete;
  SwapArea& operator=(const SwapArea&) = delete;

  const std::string& path() const { return file_.path(); }

 private:
  // Removes the file unless the area is still on.
  class File {
   public:
    File(const std::string& folder, std::uint64_t bytes, const SwapCalls& calls);
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    const std::string& path() const { return path_; }
    void keep() { kept_ = true; }

   private:
    std::string path_;
    bool kept_ = false;
  };

  SwapCalls calls_;
  File file_;
};

}  // namespace effect
