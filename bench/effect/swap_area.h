// A swap area of the benchmark's own: a file made for the run, turned on as swap while the run
// lasts, then turned off and removed. A swap area serves the whole machine while it is on, so
// only a run that asks for one makes it.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace effect {

// The machine will not take a swap area (no root, a kernel or a file system without swap files).
class SwapRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class SwapArea {
 public:
  // Writes the file in the folder (on a disk's file system), prepares it with mkswap and turns it
  // on; throws SwapRefused where the machine refuses it, with the file removed again.
  SwapArea(const std::string& folder, std::uint64_t bytes);
  // Turns the area off, trying again a few times where the kernel cannot take the pages back
  // yet, and removes the file; an area still on is said with its path, and its file kept, since
  // a removed file could not be named to swapoff any more.
  ~SwapArea();
  SwapArea(const SwapArea&) = delete;
  SwapArea& operator=(const SwapArea&) = delete;

  const std::string& path() const { return file_.path(); }

 private:
  // Whether /proc/swaps lists the area (a path without spaces, as the bench makes them).
  bool isOn() const;

  // Removes the file unless the area is still on.
  class File {
   public:
    File(const std::string& folder, std::uint64_t bytes);
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    const std::string& path() const { return path_; }
    void keep() { kept_ = true; }

   private:
    std::string path_;
    bool kept_ = false;
  };

  File file_;
};

}  // namespace effect
