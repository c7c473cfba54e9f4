// The Windows registry's rules, once, for the backends that keep the keys themselves: names
// without regard to ASCII case, roots that are always there, keys created with the keys above
// them, handles that carry the access they were opened with, and the system's error codes.
// A backend supplies the keys (read from storage on first use), the security on them, and
// the storage of each change.
#pragma once

#include <cstddef>
#include <map>
#include <string>

#include "platform/common/hive.h"
#include "platform/registry.h"

namespace platform::common {

class RegistryModel : public Registry {
 public:
  long createKey(HKey parent, const std::string& subKey, std::uint32_t access,
                 HKey& result) override;
  long openKey(HKey parent, const std::string& subKey, std::uint32_t access, HKey& result) override;
  long queryValue(HKey key, const std::string& name, std::uint32_t* type, std::uint8_t* data,
                  std::uint32_t* size) override;
  long setValue(HKey key, const std::string& name, std::uint32_t type, const std::uint8_t* data,
                std::uint32_t size) override;
  long deleteValue(HKey key, const std::string& name) override;
  long closeKey(HKey key) override;

  std::size_t openHandles() const { return handles_.size(); }

 protected:
  // The keys and values. A backend that keeps them in storage reads them here on first use and
  // throws std::runtime_error when it cannot.
  virtual Hive& hive() = 0;
  // Whether the key's security lets a handle with this access be opened (lowerPath names it).
  virtual bool grants(const std::string& lowerPath, std::uint32_t access) const;
  // Makes a change lasting. An error code refuses it, and the keys stay as they were.
  virtual long store(const Hive& changed);
  // The lower-case full path of an open key, or an empty text for a handle not open.
  std::string openedPath(HKey key) const;

 private:
  struct Handle {
    std::string path;  // as the key was first created
    std::uint32_t access = 0;
  };
  // The full path of parent\subKey, or an error code.
  long resolve(HKey parent, const std::string& subKey, std::string& path) const;
  const Handle* find(HKey key) const {
    return handles_.contains(key) ? &handles_.at(key) : nullptr;
  }
  HKey grantHandle(const std::string& path, std::uint32_t access);
  long commit(Hive changed);

  std::map<HKey, Handle> handles_;
  HKey nextHandle_ = 0x1000;
};

}  // namespace platform::common
