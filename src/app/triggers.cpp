// The three timers: the regular check, the status refresh with the alarm check, the CPU check.
#include <string>

#include "app/megabytes.h"
#include "app/status_lines.h"
#include "cpu/cpu_sampler.h"
#include "ui/main_form.h"

void TForm1::Timer1Timer(Component&) {
  takeMemorySnapshot();
  // Compared only: FreePhysMB belongs to the status tick.
  const std::int32_t free = BytesToWholeMB(MemorySnapshot.availPhys);
  if (free < RAM2.value()) OptimiserClick(Timer1);
}

void TForm1::Timer2Timer(Component&) {
  takeMemorySnapshot();
  FreePhysMB = BytesToWholeMB(MemorySnapshot.availPhys);
  application().setTitle("Tavorix = " + std::to_string(FreePhysMB) + " Mo");

  boundAmountsByTotal();

  const std::string separator = application().platform().system().thousandsSeparator();
  Label2.setCaption(tavorix::memoryLine(FreePhysMB, MemorySnapshot.totalPhys, separator));

  if (ALevel.checked() && RAM3.value() >= FreePhysMB) OptimiserClick(Timer2);
  // The figure from before the pass, and the title as the pass left it.
  RefreshTrayIcon(FreePhysMB);
}

void TForm1::Timer3Timer(Component&) {
  SampleCpuUsage();
  const double percent = CpuUsageFraction(0) * 100;
  // The figure as measured, not as shown; not a number compares false, and so counts as below
  // the threshold.
  const bool busy = percent >= CPU.value();
  Timer1.setEnabled(busy ? Auto.checked() && !CPUAuto.checked() : Auto.checked());
  Label6.setCaption(tavorix::cpuLine(percent));
}

unsigned TForm1::regularIntervalMs() const {
  // A negative text not yet validated would otherwise wrap to an interval of weeks.
  const int seconds = Interval.value();
  return seconds < 0 ? 0u : static_cast<unsigned>(seconds) * 1000u;
}
