/*
 * Fills a temporary file with whole chunks, then times sequential reads of it to show how much of
 * it is still in the page cache. The constructor makes and syncs the file, warm() rebuilds its
 * cache, and timedRead() can then be repeated through the same descriptor.
 */
#include "cache_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace effect {

namespace {

constexpr std::size_t kChunk = 1 << 20;

[[noreturn]] void fail(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

}  // namespace

CacheFile::CacheFile(const std::string& folder, std::size_t bytes) : bytes_(bytes) {
  std::string name = folder + "/tavorix-effect.XXXXXX";
  fd_ = mkstemp(name.data());
  if (fd_ < 0) fail("cannot make a file in " + folder);
  path_ = name;
  std::vector<char> chunk(kChunk, 'x');
  for (std::size_t written = 0; written < bytes; written += kChunk) {
    if (write(fd_, chunk.data(), kChunk) != static_cast<ssize_t>(kChunk)) {
      unlink(path_.c_str());
      // The destructor does not run for a constructor that throws, so the file and descriptor are
      // released here.
      close(fd_);
      fail("cannot write " + path_);
    }
  }
  // Dirty pages cannot be dropped from the cache, so warm() depends on this sync.
  fdatasync(fd_);
}

CacheFile::~CacheFile() {
  unlink(path_.c_str());
  close(fd_);
}

void CacheFile::warm() const {
  posix_fadvise(fd_, 0, 0, POSIX_FADV_DONTNEED);
  timedRead();
}

double CacheFile::timedRead() const {
  std::vector<char> chunk(kChunk);
  const auto start = std::chrono::steady_clock::now();
  for (std::size_t at = 0; at < bytes_; at += kChunk) {
    if (pread(fd_, chunk.data(), kChunk, static_cast<off_t>(at)) < 0) fail("cannot read " + path_);
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace effect
