// One status tick and one CPU tick of the real program on the Linux backend, the tray refresh and
// the events they leave for Qt included, against the bare reads of /proc/meminfo and /proc/stat
// they need. Needs a display with an XEmbed tray host (bench/with-tray-host). Medians of kRuns,
// the tick and its floor taken in turn so that the machine's load weighs on both alike:
//   tick name=status us=... floor_us=... ratio=...
//   tick name=cpu us=... floor_us=... ratio=...
#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "common/tray_host.h"
#include "cpu/cpu_sampler.h"
#include "platform/platform.h"
#include "settings/settings_keys.h"
#include "toolkit/application.h"
#include "ui/main_form.h"

namespace {

constexpr int kRuns = 301;
// About the kernel's tick, so that every CPU sample sees the counters move.
constexpr auto kPause = std::chrono::milliseconds(10);

using Clock = std::chrono::steady_clock;

double microsecondsOf(const std::function<void()>& work) {
  const auto start = Clock::now();
  work();
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The whole file, read on its own by a program that needs nothing else of it: open, read to the
// end, close.
void readWhole(const char* path) {
  const int file = ::open(path, O_RDONLY | O_CLOEXEC);
  if (file < 0) throw std::runtime_error(std::string("cannot open ") + path);
  char chunk[4096];
  while (::read(file, chunk, sizeof chunk) > 0) {
  }
  ::close(file);
}

void report(const char* name, const std::function<void()>& tick, const char* source) {
  std::vector<double> ticks, floors;
  for (int run = 0; run < kRuns; ++run) {
    std::this_thread::sleep_for(kPause);
    ticks.push_back(microsecondsOf(tick));
    floors.push_back(microsecondsOf([source] { readWhole(source); }));
  }
  const double us = median(ticks), floorUs = median(floors);
  std::printf("tick name=%s us=%.1f floor_us=%.1f ratio=%.2f\n", name, us, floorUs, us / floorUs);
}

// Dispatches events until the program's icon sits in the tray host.
void waitForDockedIcon(bench::TrayHostDisplay& display) {
  display.trayHost();  // throws when no tray host runs
  const auto deadline = Clock::now() + std::chrono::seconds(30);
  while (!display.docked("tavorix")) {
    if (Clock::now() > deadline) throw std::runtime_error("the icon did not dock within 30 s");
    QCoreApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace

int main() {
  try {
    bench::TrayHostDisplay display;
    const auto native =
        platform::createNativePlatform({tavorix::kRunKey, tavorix::kAutoLaunchValue});
    platform::install(native.get());
    InitCpuSampler();
    {
      toolkit::Application application(*native);
      application.setShowMainForm(false);
      application.setTitle("Tavorix");
      auto& form = application.createForm<TForm1>();
      waitForDockedIcon(display);
      // The bench calls the handlers itself; a timer firing between them would be counted.
      // Timer1 stays enabled with an interval of an hour, so that the CPU tick finds it as the
      // program does and its hold-back step changes nothing.
      form.Timer2.setEnabled(false);
      form.Timer3.setEnabled(false);
      form.Timer1.setInterval(3'600'000);
      report(
          "status",
          [&form] {
            form.Timer2Timer(form.Timer2);
            QCoreApplication::processEvents();
          },
          "/proc/meminfo");
      report(
          "cpu",
          [&form] {
            form.Timer3Timer(form.Timer3);
            QCoreApplication::processEvents();
          },
          "/proc/stat");
    }
    DoneCpuSampler();
    platform::install(nullptr);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "tick_bench: %s\n", error.what());
    return 1;
  }
  return 0;
}
