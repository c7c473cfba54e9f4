// The registry object: a root, at most one open key with its path, and the access it asks for.
// Failures to read or write raise RegistryError with the toolkit's texts.
#pragma once

#include <cstdint>
#include <string>

#include "platform/registry.h"

namespace toolkit {

class Registry {
 public:
  Registry();  // root HKEY_CURRENT_USER, access KEY_ALL_ACCESS
  ~Registry();
  Registry(const Registry&) = delete;
  Registry& operator=(const Registry&) = delete;

  platform::HKey rootKey() const { return root_; }
  // A different root closes the open key.
  void setRootKey(platform::HKey root);
  platform::HKey currentKey() const { return current_; }
  const std::string& currentPath() const { return currentPath_; }
  // The access asked for by every later open or create.
  std::uint32_t access() const { return access_; }
  void setAccess(std::uint32_t access) { access_ = access; }

  // A path without a leading backslash is relative to the open key, if any. On failure the open
  // key stays as it was.
  bool openKey(const std::string& path, bool canCreate);
  void closeKey();

  bool valueExists(const std::string& name);
  int readInteger(const std::string& name);
  bool readBool(const std::string& name);
  void writeInteger(const std::string& name, int value);
  void writeBool(const std::string& name, bool value);
  void writeString(const std::string& name, const std::string& text);
  bool deleteValue(const std::string& name);

 private:
  void writeData(const std::string& name, std::uint32_t type, const std::uint8_t* data,
                 std::uint32_t size);

  platform::HKey root_;
  platform::HKey current_ = 0;
  std::string currentPath_;
  std::uint32_t access_ = platform::kKeyAllAccess;
};

}  // namespace toolkit
