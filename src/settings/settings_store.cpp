// The eleven settings: read once into the controls while the form is created, written once from
// them when it closes.
#include <functional>

#include "settings/settings_keys.h"
#include "toolkit/errors.h"
#include "ui/main_form.h"

namespace {

// These are the names LoadSettings reads and SaveSettings writes. A setting added to those two
// belongs here as well, or a user's key holding nothing but that value would count as empty.
constexpr const char* kValueNames[] = {
    "Optimize", "AutoOptimize", "AlarmLevel", "AlarmLevelOptimize", "Interval", "XPos", "YPos",
    "CPU%",     "CPUShow",      "Auto",       "ExecuteAtAlarmLevel"};

// One stored name is enough. A user's key with just "XPos" counts as holding settings, so the
// machine's key is then not consulted for the other ten.
bool holdsSettings(toolkit::Registry& registry) {
  for (const char* name : kValueNames) {
    if (registry.valueExists(name)) return true;
  }
  return false;
}

// A value that cannot be read is shown and skipped, so that the values after it still load and
// the form is completed.
void loadInteger(toolkit::Application& application, toolkit::Registry& registry, const char* name,
                 const std::function<void(int)>& apply) {
  // An absent value leaves the control as it was, so whatever it held before loading acts as the
  // default.
  if (!registry.valueExists(name)) return;
  int value = 0;
  try {
    value = registry.readInteger(name);
  } catch (const toolkit::RegistryError& error) {
    application.showException(error);
    return;
  }
  // The call stands outside the try, so a RegistryError raised while applying is not taken for an
  // unreadable value but reaches the caller.
  apply(value);
}

void loadSwitch(toolkit::Application& application, toolkit::Registry& registry, const char* name,
                const std::function<void(bool)>& apply) {
  // Every integer but 0 means on: a stored 1 or 2 gives true, 0 gives false.
  loadInteger(application, registry, name, [&](int value) { apply(value != 0); });
}

}  // namespace

void TForm1::LoadSettings(toolkit::Registry& registry) {
  // Opening with creation means that an existing user's key proves nothing, as it may have been
  // made just now. That is why holdsSettings looks for values below.
  tavorix::openStoreKey(registry, tavorix::kSettingsKey);
  // Settings stored for the machine still apply on a user's first start.
  if (registry.rootKey() != platform::kHkeyLocalMachine && !holdsSettings(registry)) {
    // This key is for reading only. SaveSettings chooses its key anew, so a user who cannot write
    // the machine's key gets these values copied to the user's own when the form closes.
    tavorix::openMachineKeyForReading(registry, tavorix::kSettingsKey);
  }
  toolkit::Application& app = application();
  loadInteger(app, registry, "Optimize", [this](int value) { RAM1.setValue(value); });
  loadInteger(app, registry, "AutoOptimize", [this](int value) { RAM2.setValue(value); });
  loadInteger(app, registry, "AlarmLevel", [this](int value) { RAM3.setValue(value); });
  loadInteger(app, registry, "AlarmLevelOptimize", [this](int value) { RAM4.setValue(value); });
  loadInteger(app, registry, "Interval", [this](int value) { Interval.setValue(value); });
  // While the window does not exist yet, setTop and setLeft only record the position, which
  // createWindow later hands over.
  loadInteger(app, registry, "YPos", [this](int value) { setTop(value); });
  loadInteger(app, registry, "XPos", [this](int value) { setLeft(value); });
  loadSwitch(app, registry, "ExecuteAtAlarmLevel", [this](bool on) { ALevel.setChecked(on); });
  loadSwitch(app, registry, "Auto", [this](bool on) { Auto.setChecked(on); });
  loadSwitch(app, registry, "CPUShow", [this](bool on) { CPUShow.setChecked(on); });
  loadInteger(app, registry, "CPU%", [this](int value) { CPU.setValue(value); });
  registry.closeKey();
}

// The names must match those in LoadSettings. The switches are written with writeBool but read
// back through readInteger, so the loading relies on both using the same stored form.
void TForm1::SaveSettings() {
  toolkit::Registry registry;
  tavorix::openStoreKey(registry, tavorix::kSettingsKey);
  registry.writeInteger("Optimize", RAM1.value());
  registry.writeInteger("AutoOptimize", RAM2.value());
  registry.writeInteger("AlarmLevel", RAM3.value());
  registry.writeInteger("AlarmLevelOptimize", RAM4.value());
  registry.writeInteger("Interval", Interval.value());
  registry.writeInteger("XPos", left());
  registry.writeInteger("YPos", top());
  registry.writeInteger("CPU%", CPU.value());
  registry.writeBool("CPUShow", CPUShow.checked());
  registry.writeBool("Auto", Auto.checked());
  registry.writeBool("ExecuteAtAlarmLevel", ALevel.checked());
}
