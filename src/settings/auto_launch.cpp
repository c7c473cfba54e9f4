// The auto-launch entry: the value "Tavorix" in the list of programs started at log-on.
#include "settings/settings_keys.h"
#include "ui/main_form.h"

void TForm1::LoadAutoLaunchMark(toolkit::Registry& registry) {
  tavorix::openStoreKey(registry, tavorix::kRunKey);
  // Its presence is the state; its type and data are not looked at.
  Autorun1.setChecked(registry.valueExists(tavorix::kAutoLaunchValue));
  registry.closeKey();
}

void TForm1::Autorun1Click(Component&) {
  Autorun1.setChecked(!Autorun1.checked());
  toolkit::Registry registry;
  tavorix::openStoreKey(registry, tavorix::kRunKey);
  if (Autorun1.checked()) {
    // Quoted, so that a path with spaces cannot be taken for a shorter program's path.
    registry.writeString(tavorix::kAutoLaunchValue, "\"" + application().exeName() + "\"");
  } else {
    registry.deleteValue(tavorix::kAutoLaunchValue);
  }
}
