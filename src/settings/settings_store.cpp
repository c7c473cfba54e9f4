// The eleven settings: read once into the controls while the form is created, written once from
// them when it closes.
#include <algorithm>
#include <vector>

#include "settings/settings_keys.h"
#include "toolkit/errors.h"
#include "ui/main_form.h"

namespace {

// The eleven stored values: each one's name, how it is stored, where it goes in the form and
// where it comes from. The table is in the order they are written; they are read in loadRank's
// order. Loading applies each through the control, so the fields' own bounds still hold.
struct StoredSetting {
  const char* name;
  bool isSwitch;
  int loadRank;
  void (*apply)(TForm1&, int);
  int (*current)(const TForm1&);
};

constexpr StoredSetting kStoredSettings[] = {
    {"Optimize", false, 0, [](TForm1& f, int v) { f.RAM1.setValue(v); },
     [](const TForm1& f) { return f.RAM1.value(); }},
    {"AutoOptimize", false, 1, [](TForm1& f, int v) { f.RAM2.setValue(v); },
     [](const TForm1& f) { return f.RAM2.value(); }},
    {"AlarmLevel", false, 2, [](TForm1& f, int v) { f.RAM3.setValue(v); },
     [](const TForm1& f) { return f.RAM3.value(); }},
    {"AlarmLevelOptimize", false, 3, [](TForm1& f, int v) { f.RAM4.setValue(v); },
     [](const TForm1& f) { return f.RAM4.value(); }},
    {"Interval", false, 4, [](TForm1& f, int v) { f.Interval.setValue(v); },
     [](const TForm1& f) { return f.Interval.value(); }},
    {"XPos", false, 6, [](TForm1& f, int v) { f.setLeft(v); },
     [](const TForm1& f) { return f.left(); }},
    {"YPos", false, 5, [](TForm1& f, int v) { f.setTop(v); },
     [](const TForm1& f) { return f.top(); }},
    {"CPU%", false, 10, [](TForm1& f, int v) { f.CPU.setValue(v); },
     [](const TForm1& f) { return f.CPU.value(); }},
    {"CPUShow", true, 9, [](TForm1& f, int v) { f.CPUShow.setChecked(v != 0); },
     [](const TForm1& f) { return f.CPUShow.checked() ? 1 : 0; }},
    {"Auto", true, 8, [](TForm1& f, int v) { f.Auto.setChecked(v != 0); },
     [](const TForm1& f) { return f.Auto.checked() ? 1 : 0; }},
    {"ExecuteAtAlarmLevel", true, 7, [](TForm1& f, int v) { f.ALevel.setChecked(v != 0); },
     [](const TForm1& f) { return f.ALevel.checked() ? 1 : 0; }},
};

bool holdsSettings(toolkit::Registry& registry) {
  for (const StoredSetting& setting : kStoredSettings) {
    if (registry.valueExists(setting.name)) return true;
  }
  return false;
}

// A value that cannot be read is shown and skipped, so that the values after it still load and
// the form is completed.
void load(TForm1& form, toolkit::Registry& registry, const StoredSetting& setting) {
  if (!registry.valueExists(setting.name)) return;
  int value = 0;
  try {
    value = registry.readInteger(setting.name);
  } catch (const toolkit::RegistryError& error) {
    form.application().showException(error);
    return;
  }
  setting.apply(form, value);
}

}  // namespace

namespace tavorix {

bool openSettingsForReading(toolkit::Registry& registry) {
  registry.closeKey();
  registry.setRootKey(platform::kHkeyLocalMachine);
  if (registry.openKey(kSettingsKey, false)) return true;
  if (openKeyForReading(registry, platform::kHkeyCurrentUser, kSettingsKey) &&
      holdsSettings(registry)) {
    return true;
  }
  return openMachineKeyForReading(registry, kSettingsKey);
}

}  // namespace tavorix

void TForm1::LoadSettings(toolkit::Registry& registry) {
  tavorix::openStoreKey(registry, tavorix::kSettingsKey);
  // Settings stored for the machine still apply on a user's first start.
  if (registry.rootKey() != platform::kHkeyLocalMachine && !holdsSettings(registry)) {
    tavorix::openMachineKeyForReading(registry, tavorix::kSettingsKey);
  }
  std::vector<const StoredSetting*> inLoadOrder;
  for (const StoredSetting& setting : kStoredSettings) inLoadOrder.push_back(&setting);
  std::ranges::sort(inLoadOrder, {}, &StoredSetting::loadRank);
  for (const StoredSetting* setting : inLoadOrder) load(*this, registry, *setting);
  registry.closeKey();
}

void TForm1::SaveSettings() {
  toolkit::Registry registry;
  tavorix::openStoreKey(registry, tavorix::kSettingsKey);
  for (const StoredSetting& setting : kStoredSettings) {
    if (setting.isSwitch) {
      registry.writeBool(setting.name, setting.current(*this) != 0);
    } else {
      registry.writeInteger(setting.name, setting.current(*this));
    }
  }
}
