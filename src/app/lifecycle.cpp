// The main form's creation and close: where state is loaded and saved, timers armed and stopped.
#include "app/megabytes.h"
#include "ui/main_form.h"

void TForm1::FormCreate(Component&) {
  TrayGlyph = std::make_unique<toolkit::Icon>();
  MonitoringEnabled = 1;

  // Equal bounds apply none: until a reading gives the total, loading keeps the stored amounts.
  for (toolkit::SpinEdit* field : {&RAM1, &RAM2, &RAM3, &RAM4}) {
    field->setMaxValue(field->minValue());
  }
  // Shown, and the form still completed: the status tick gives the bounds once a reading succeeds.
  application().guard([this] {
    takeMemorySnapshot();
    boundAmountsByTotal();
  });

  {
    toolkit::Registry registry;
    // Shown, and the form still completed: without its tray icon the program is unreachable.
    application().guard([&] {
      LoadAutoLaunchMark(registry);
      LoadSettings(registry);
    });
  }

  Timer1.setInterval(regularIntervalMs());
  Timer1.setEnabled(Auto.checked());

  AtAlarmLevel.setChecked(ALevel.checked());
  Regularly.setChecked(Auto.checked());

  // Last, so that the icon appears only once everything above has succeeded.
  AddTrayIcon();
}

void TForm1::takeMemorySnapshot() {
  MemorySnapshot = application().platform().memory().memoryStatus();
}

void TForm1::boundAmountsByTotal() {
  TotalPhysMB = BytesToWholeMB(MemorySnapshot.totalPhys);
  for (toolkit::SpinEdit* field : {&RAM1, &RAM2, &RAM3, &RAM4}) field->setMaxValue(TotalPhysMB);
}

void TForm1::FormClose(Component&, CloseAction& Action) {
  Timer1.setEnabled(false);
  Timer2.setEnabled(false);
  // Shown, and the form still closes: a user who may not write the settings must be able to quit.
  application().guard([this] { SaveSettings(); });
  DeleteTrayIcon();
  Action = CloseAction::Free;
}
