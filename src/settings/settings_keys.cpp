// The one choice between the machine's keys and the user's.
#include "settings/settings_keys.h"

namespace tavorix {

// The key is closed before the root changes, since a root applies to the next open. The root key
// left set afterwards tells which branch was taken; LoadSettings reads it back.
void openStoreKey(toolkit::Registry& registry, const std::string& path) {
  registry.closeKey();
  registry.setRootKey(platform::kHkeyLocalMachine);
  if (registry.openKey(path, true)) return;
  registry.setRootKey(platform::kHkeyCurrentUser);
  registry.openKey(path, true);
}

bool openMachineKeyForReading(toolkit::Registry& registry, const std::string& path) {
  registry.closeKey();
  registry.setRootKey(platform::kHkeyLocalMachine);
  const std::uint32_t access = registry.access();
  // The narrower access serves this one open and is put back whether openKey answers true or
  // false.
  registry.setAccess(platform::kKeyRead);
  const bool opened = registry.openKey(path, false);
  registry.setAccess(access);
  return opened;
}

}  // namespace tavorix
