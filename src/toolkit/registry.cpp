// The registry object over the platform's registry functions.
#include "toolkit/registry.h"

#include "platform/platform.h"
#include "toolkit/errors.h"

namespace toolkit {

namespace {

platform::Registry& registry() {
  return platform::current().registry();
}

std::string quoted(const char* text, const std::string& name) {
  return text + ("'" + name + "'");
}

}  // namespace

Registry::Registry() : root_(platform::kHkeyCurrentUser) {}

Registry::~Registry() {
  closeKey();
}

void Registry::setRootKey(platform::HKey root) {
  // Setting the same root again keeps the open key and its path.
  if (root == root_) return;
  closeKey();
  root_ = root;
}

// With Software\App open, the path Run opens Software\App\Run, while \Run starts at the root and
// gives the path Run. An empty path reopens the current key, which applies a changed access to it;
// with no key open, it opens the root itself.
bool Registry::openKey(const std::string& path, bool canCreate) {
  const bool relative = path.empty() || path.front() != '\\';
  const std::string subKey = relative ? path : path.substr(1);
  const bool fromOpenKey = relative && current_ != 0;
  const platform::HKey base = fromOpenKey ? current_ : root_;
  platform::HKey opened = 0;
  // An empty subkey names the base itself, so it is opened even when creation is allowed.
  const long result = canCreate && !subKey.empty()
                          ? registry().createKey(base, subKey, access_, opened)
                          : registry().openKey(base, subKey, access_, opened);
  if (result != platform::kErrorSuccess) return false;
  // The new path is worked out before closeKey(), which clears currentPath_. The old key also has
  // to stay open until here, since it may be the base of the call above and must survive a
  // failure.
  std::string fullPath = subKey;
  if (fromOpenKey) fullPath = subKey.empty() ? currentPath_ : currentPath_ + "\\" + subKey;
  closeKey();
  current_ = opened;
  currentPath_ = fullPath;
  return true;
}

void Registry::closeKey() {
  // Zero marks that no key is open, which makes repeated calls harmless, including the one from
  // the destructor.
  if (current_ == 0) return;
  registry().closeKey(current_);
  current_ = 0;
  currentPath_.clear();
}

bool Registry::valueExists(const std::string& name) {
  if (current_ == 0) return false;
  std::uint32_t type = platform::kRegNone;
  std::uint32_t size = 0;
  // No data buffer is passed, so a value of any type counts as existing.
  return registry().queryValue(current_, name, &type, nullptr, &size) == platform::kErrorSuccess;
}

int Registry::readInteger(const std::string& name) {
  std::uint8_t data[4] = {};
  std::uint32_t type = platform::kRegNone;
  std::uint32_t size = sizeof data;
  if (registry().queryValue(current_, name, &type, data, &size) != platform::kErrorSuccess) {
    throw RegistryError(quoted("Echec à l'obtention des données pour ", name));
  }
  // A successful query only shows that data was delivered; a short value of another type can fit
  // the buffer too, so the type is checked separately.
  if (type != platform::kRegDword) {
    throw RegistryError(quoted("Type de données incorrect pour ", name));
  }
  // The lowest byte comes first whatever the machine's own byte order: 2C 01 00 00 reads as 300,
  // and FF FF FF FF as -1.
  const std::uint32_t bits = std::uint32_t{data[0]} | std::uint32_t{data[1]} << 8 |
                             std::uint32_t{data[2]} << 16 | std::uint32_t{data[3]} << 24;
  return static_cast<int>(bits);
}

bool Registry::readBool(const std::string& name) {
  return readInteger(name) != 0;
}

void Registry::writeInteger(const std::string& name, int value) {
  // The shifts work on the unsigned form, so negative numbers split into bytes the same way and
  // readInteger() restores them.
  const auto bits = static_cast<std::uint32_t>(value);
  const std::uint8_t data[4] = {
      static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
      static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)};
  writeData(name, platform::kRegDword, data, sizeof data);
}

void Registry::writeBool(const std::string& name, bool value) {
  writeInteger(name, value ? 1 : 0);
}

void Registry::writeString(const std::string& name, const std::string& text) {
  // Stored with its terminating zero.
  writeData(name, platform::kRegSz, reinterpret_cast<const std::uint8_t*>(text.c_str()),
            static_cast<std::uint32_t>(text.size() + 1));
}

// A failure is reported as false, not thrown as the write methods do, so a caller may delete a
// value without first checking that it exists.
bool Registry::deleteValue(const std::string& name) {
  return registry().deleteValue(current_, name) == platform::kErrorSuccess;
}

// All the write methods end here, so each failure raises the same error, naming the value but not
// the platform's result code.
void Registry::writeData(const std::string& name, std::uint32_t type, const std::uint8_t* data,
                         std::uint32_t size) {
  if (registry().setValue(current_, name, type, data, size) != platform::kErrorSuccess) {
    throw RegistryError(quoted("Echec à la définition des données pour ", name));
  }
}

}  // namespace toolkit
