// An open registry key of the current platform, closed when its owner lets it go: for the
// callers that read a key by handle rather than through the registry object.
#pragma once

#include <string>
#include <utility>

#include "platform/platform.h"

namespace toolkit {

class RegistryKey {
 public:
  RegistryKey() = default;
  RegistryKey(const RegistryKey&) = delete;
  RegistryKey& operator=(const RegistryKey&) = delete;
  RegistryKey(RegistryKey&& other) noexcept : handle_(std::exchange(other.handle_, 0)) {}
  RegistryKey& operator=(RegistryKey&& other) noexcept {
    if (this != &other) {
      close();
      handle_ = std::exchange(other.handle_, 0);
    }
    return *this;
  }
  ~RegistryKey() { close(); }

  // False when the key cannot be opened; the key then stays closed.
  bool open(platform::HKey root, const std::string& subKey, std::uint32_t access) {
    close();
    platform::HKey opened = 0;
    if (platform::current().registry().openKey(root, subKey, access, opened) !=
        platform::kErrorSuccess) {
      return false;
    }
    handle_ = opened;
    return true;
  }

  void close() {
    if (handle_ != 0) platform::current().registry().closeKey(std::exchange(handle_, 0));
  }

  bool isOpen() const { return handle_ != 0; }
  platform::HKey handle() const { return handle_; }

 private:
  platform::HKey handle_ = 0;
};

}  // namespace toolkit
