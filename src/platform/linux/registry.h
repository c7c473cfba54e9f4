// The registry on a hive file: HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER keys with typed values;
// performance data from the CPU helper.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/linux/hive.h"
#include "platform/registry.h"

namespace linuxqt {

class LinuxRegistry : public platform::Registry {
 public:
  explicit LinuxRegistry(std::string hivePath) : hivePath_(std::move(hivePath)) {}

  long createKey(platform::HKey parent, const std::string& subKey, std::uint32_t access,
                 platform::HKey& result) override;
  long openKey(platform::HKey parent, const std::string& subKey, std::uint32_t access,
               platform::HKey& result) override;
  long queryValue(platform::HKey key, const std::string& name, std::uint32_t* type,
                  std::uint8_t* data, std::uint32_t* size) override;
  long setValue(platform::HKey key, const std::string& name, std::uint32_t type,
                const std::uint8_t* data, std::uint32_t size) override;
  long deleteValue(platform::HKey key, const std::string& name) override;
  long closeKey(platform::HKey key) override;

 private:
  struct Handle {
    std::string path;  // lower case
    std::uint32_t access = 0;
  };
  // The hive, read on first use. Throws when the file is damaged (it is then moved aside and
  // the next call starts anew) or cannot be read (the next call tries again).
  Hive& hive();
  // The full path of parent\subKey, or an error code.
  long resolve(platform::HKey parent, const std::string& subKey, std::string& path) const;
  // Writes the changed hive; on failure the hive in memory stays as it was.
  long commit(Hive changed);

  std::string hivePath_;
  std::optional<Hive> hive_;
  std::map<platform::HKey, Handle> handles_;
  platform::HKey nextHandle_ = 0x1000;
};

}  // namespace linuxqt
