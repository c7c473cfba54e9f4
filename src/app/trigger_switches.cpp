// The switches of the triggers: the window's check boxes, the pop-up menu's marks and the timers
// kept in step.
#include "ui/main_form.h"

void TForm1::AutoClick(Component&) {
  Timer1.setEnabled(Auto.checked());
  Regularly.setChecked(Auto.checked());
}

void TForm1::ALevelClick(Component&) {
  // The alarm check reads ALevel on every tick; only the mark needs telling.
  AtAlarmLevel.setChecked(ALevel.checked());
}

void TForm1::IntervalChange(Component&) {
  Timer1.setInterval(regularIntervalMs());
  // Checking Auto runs AutoClick when the state changes, which sets Timer1 and the mark.
  Auto.setChecked(Interval.value() != 0);
}

void TForm1::CPUShowClick(Component&) {
  Label6.setCaption("CPU usage: n/a");
  const bool shown = CPUShow.checked();
  Timer3.setEnabled(shown);
  CPU.setEnabled(shown);
  CPUAuto.setEnabled(shown);
  Label7.setEnabled(shown);
  // Unchecked, Timer1 stays as the last CPU check left it.
  if (shown) Timer1.setEnabled(Auto.checked());
}

void TForm1::RegularlyClick(Component&) {
  Regularly.setChecked(!Regularly.checked());
  Timer1.setEnabled(Regularly.checked());
  Auto.setChecked(Regularly.checked());
}

void TForm1::AtAlarmLevelClick(Component&) {
  AtAlarmLevel.setChecked(!AtAlarmLevel.checked());
  ALevel.setChecked(AtAlarmLevel.checked());
}
