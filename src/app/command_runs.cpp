// --optimize and --status: the snapshot, the pass and the sampler with no form around them.
#include "app/command_runs.h"

#include <cstdio>
#include <exception>
#include <string>

#include "app/command_line.h"
#include "app/megabytes.h"
#include "app/memory_pass.h"
#include "app/status_lines.h"
#include "cpu/cpu_sampler.h"
#include "heap/pass_heap.h"
#include "settings/settings_keys.h"
#include "toolkit/application.h"
#include "toolkit/registry.h"
#include "toolkit/spin_edit.h"
#include "ui/main_form.h"

namespace tavorix {

namespace {

constexpr unsigned kCpuSamplePauseMs = 1000;

void tellError(platform::Console& console, const std::string& text) {
  console.writeError("tavorix: " + text);
}

// The stored amount, unbounded; the layout's when none is stored or it cannot be read.
std::int32_t storedAmount(platform::Console& console) {
  try {
    toolkit::Registry registry;
    if (!openSettingsForReading(registry) || !registry.valueExists("Optimize")) {
      return kOptimizeAmountDefaultMB;
    }
    return registry.readInteger("Optimize");
  } catch (const std::exception& error) {
    tellError(console, toolkit::errorBoxText(error) + " The default amount of " +
                           std::to_string(kOptimizeAmountDefaultMB) + " is used.");
    return kOptimizeAmountDefaultMB;
  }
}

// Seconds with three decimals and the user's decimal separator.
std::string seconds(std::uint64_t microseconds, char decimalSeparator) {
  const std::uint64_t milliseconds = (microseconds + 500) / 1000;
  char fraction[4];
  std::snprintf(fraction, sizeof fraction, "%03u", static_cast<unsigned>(milliseconds % 1000));
  return std::to_string(milliseconds / 1000) + decimalSeparator + fraction;
}

}  // namespace

int runOptimize(platform::Platform& platform, platform::Console& console,
                std::optional<std::int32_t> amountMB) {
  try {
    std::int32_t amount = 0;
    if (amountMB) {
      amount = *amountMB;
    } else {
      const std::int32_t totalMB = BytesToWholeMB(platform.memory().memoryStatus().totalPhys);
      amount = toolkit::SpinEdit::bounded(storedAmount(console), kOptimizeAmountMinMB, totalMB);
    }
    PassHeap heap(platform.virtualMemory());
    const std::uint64_t start = console.steadyMicroseconds();
    obtainAndReturnBlocks(heap, amount);
    const std::uint64_t took = console.steadyMicroseconds() - start;
    console.writeOut("Optimized " + std::to_string(amount) + " Mo in " +
                     seconds(took, platform.system().decimalSeparator()) + " s");
    return kExitSuccess;
  } catch (const std::exception& error) {
    tellError(console, toolkit::errorBoxText(error));
    return kExitFailure;
  }
}

int runStatus(platform::Platform& platform, platform::Console& console) {
  int status = kExitSuccess;
  try {
    const platform::MemoryStatus memory = platform.memory().memoryStatus();
    console.writeOut(memoryLine(BytesToWholeMB(memory.availPhys), memory.totalPhys,
                                platform.system().thousandsSeparator()));
  } catch (const std::exception& error) {
    console.writeOut("Free Physical Memory: n/a");
    tellError(console, toolkit::errorBoxText(error));
    status = kExitFailure;
  }
  try {
    InitCpuSampler();
    try {
      SampleCpuUsage();
      console.pause(kCpuSamplePauseMs);
      SampleCpuUsage();
      console.writeOut(cpuLine(CpuUsageFraction(0) * 100));
    } catch (...) {
      DoneCpuSampler();
      throw;
    }
    DoneCpuSampler();
  } catch (const std::exception& error) {
    console.writeOut(kCpuLineUnknown);
    tellError(console, toolkit::errorBoxText(error));
    status = kExitFailure;
  }
  return status;
}

}  // namespace tavorix
