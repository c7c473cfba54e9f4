// A file of the benchmark's own whose pages fill the page cache; removed again at the end.
#pragma once

#include <cstddef>
#include <string>

namespace effect {

class CacheFile {
 public:
  // Writes the file in the folder (a disk's, not a memory file system) and syncs it.
  CacheFile(const std::string& folder, std::size_t bytes);
  ~CacheFile();
  CacheFile(const CacheFile&) = delete;
  CacheFile& operator=(const CacheFile&) = delete;

  // Drops the file's pages, then reads it whole, so that its cache is made by reading.
  void warm() const;
  // Reads the file whole; the seconds it took.
  double timedRead() const;

 private:
  std::string path_;
  int fd_ = -1;
  std::size_t bytes_;
};

}  // namespace effect
