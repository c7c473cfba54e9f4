// The auto-launch entry: the value "Tavorix" in the machine's or the user's list of programs
// started at log-on. Either one starts the program, so the mark shows either, and clearing it
// removes both where they may be removed.
#include <stdexcept>

#include "settings/settings_keys.h"
#include "ui/main_form.h"

namespace {

constexpr const char* kMachineEntryStays =
    "AutoLaunch is set for every user of this computer; only an administrator can remove it.";

// Read without asking for write access: a user who may not change an entry still sees it.
bool holdsEntry(toolkit::Registry& registry, platform::HKey root) {
  const bool held = tavorix::openKeyForReading(registry, root, tavorix::kRunKey) &&
                    registry.valueExists(tavorix::kAutoLaunchValue);
  registry.closeKey();
  return held;
}

bool anyRootHoldsEntry(toolkit::Registry& registry) {
  return holdsEntry(registry, platform::kHkeyCurrentUser) ||
         holdsEntry(registry, platform::kHkeyLocalMachine);
}

// A root whose Run key refuses changes keeps its entry; deleting what is not there reports nothing.
void removeEntry(platform::HKey root) {
  toolkit::Registry registry;
  registry.setRootKey(root);
  if (registry.openKey(tavorix::kRunKey, false)) registry.deleteValue(tavorix::kAutoLaunchValue);
}

}  // namespace

void TForm1::LoadAutoLaunchMark(toolkit::Registry& registry) {
  // Its presence is the state; its type and data are not looked at.
  Autorun1.setChecked(anyRootHoldsEntry(registry));
}

void TForm1::Autorun1Click(Component&) {
  Autorun1.setChecked(!Autorun1.checked());
  toolkit::Registry registry;
  if (Autorun1.checked()) {
    // Unmarked means that neither root holds an entry, so this one is the only one.
    tavorix::openStoreKey(registry, tavorix::kRunKey);
    // Quoted, so that a path with spaces cannot be taken for a shorter program's path.
    registry.writeString(tavorix::kAutoLaunchValue, "\"" + application().exeName() + "\"");
    return;
  }
  removeEntry(platform::kHkeyCurrentUser);
  removeEntry(platform::kHkeyLocalMachine);
  if (holdsEntry(registry, platform::kHkeyLocalMachine)) {
    // The program still starts at log-on: the mark must keep saying so.
    Autorun1.setChecked(true);
    throw std::runtime_error(kMachineEntryStays);
  }
}
