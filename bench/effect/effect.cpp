// What a pass does to a small machine: a memory control group of its own holding a warm page cache
// and another program, passes through the program's own heap on the Linux backend, and the group
// sampled every 10 ms from before each pass to 3 s after it.
//   effect [--smoke] [--swap MB] [--out FOLDER] [--files FOLDER]
// By default the other program is in use and there is no swap: it writes effect.csv and
// effect.png. With --swap it makes a swap file of MB megabytes for the run, the other program is
// idle, and it writes effect-swap.csv and effect-swap.png. Either prints a line a pass. The
// control group and the swap area need root: without them, it says so and ends with status 77.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/memory_pass.h"
#include "cache_file.h"
#include "heap/pass_heap.h"
#include "interruption.h"
#include "memory_group.h"
#include "other_process.h"
#include "pass_figures.h"
#include "platform/linux/virtual_memory.h"
#include "run_program.h"
#include "sampler.h"
#include "swap_area.h"
#include "swap_size.h"
#include "toolkit/errors.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::uint64_t kMiB = 1 << 20;
constexpr int kSkip = 77;

struct Plan {
  std::uint64_t limitBytes = 768 * kMiB;
  std::size_t cacheBytes = 384 * kMiB;
  std::size_t otherBytes = 128 * kMiB;
  std::vector<std::int32_t> amountsMB{10, 100, 255, 500};
  std::chrono::milliseconds before{1000};
  std::chrono::milliseconds after{3000};
  std::chrono::milliseconds period{10};
  // 0: no swap area, and the other process in use.
  std::int32_t swapMB = 0;
};

// What the run holds while it measures.
struct Machine {
  const effect::MemoryGroup& group;
  const effect::CacheFile& file;
  const effect::OtherProcess& other;
  PassHeap& heap;
  const effect::Interruption& interruption;
};

// The samples of one pass, from plan.before before it to plan.after after it.
struct PassRecord {
  std::int32_t amountMB;
  Clock::time_point start;
  std::vector<effect::Sample> samples;
  bool failed;
};

double mb(double bytes) {
  return bytes / static_cast<double>(kMiB);
}

double secondsFrom(Clock::time_point origin, Clock::time_point at) {
  // Negative for samples taken before the origin, so the time before a pass shows as t_s below
  // zero.
  return std::chrono::duration<double>(at - origin).count();
}

std::uint64_t swapBytes() {
  std::ifstream meminfo("/proc/meminfo");
  std::string key;
  std::uint64_t kib = 0;
  std::string unit;
  while (meminfo >> key >> kib >> unit) {
    // The file gives kB, hence the 1024. A machine without swap yields 0, as does a file that
    // cannot be read.
    if (key == "SwapTotal:") return kib * 1024;
  }
  return 0;
}

PassRecord samplePass(const Plan& plan, std::int32_t amountMB, const Machine& machine) {
  PassRecord record{amountMB, {}, {}, false};
  effect::Sampler sampler(machine.group, machine.other, plan.period);
  machine.interruption.sleepFor(plan.before);
  record.start = Clock::now();
  try {
    obtainAndReturnBlocks(machine.heap, amountMB);
  } catch (const toolkit::OutOfMemoryError&) {
    record.failed = true;
  }
  machine.interruption.sleepFor(plan.after);
  record.samples = sampler.finish();
  return record;
}

// Beside the process in use, and what the pass leaves of the file's cache.
PassRecord runBusyPass(const Plan& plan, std::int32_t amountMB, const Machine& machine) {
  // The first read brings back what an earlier pass took from the cache; the fastest of the next
  // three is the warm figure.
  machine.file.timedRead();
  double warm = machine.file.timedRead();
  for (int i = 0; i < 2; ++i) warm = std::min(warm, machine.file.timedRead());
  PassRecord record = samplePass(plan, amountMB, machine);
  const double reread = machine.file.timedRead();
  std::printf("%s\n", effect::busyLine(amountMB, effect::summarize(record.samples, record.start),
                                       reread / warm, record.failed)
                          .c_str());
  std::fflush(stdout);
  return record;
}

// Beside the idle process, and what it pays when it touches its memory again afterwards.
PassRecord runSwapPass(const Plan& plan, std::int32_t amountMB, const Machine& machine) {
  // Brings back what an earlier pass took from the cache.
  machine.file.timedRead();
  effect::IdleTouches touches{};
  touches.secondsBefore = machine.other.touchAll();
  PassRecord record = samplePass(plan, amountMB, machine);
  const std::uint64_t faults = machine.other.majorFaults();
  touches.secondsAfter = machine.other.touchAll();
  touches.majorFaultsAfter = machine.other.majorFaults() - faults;
  std::printf("%s\n", effect::swapLine(plan.swapMB, amountMB,
                                       effect::summarize(record.samples, record.start), touches,
                                       record.failed)
                          .c_str());
  std::fflush(stdout);
  return record;
}

void writeSamples(const std::string& path, const std::vector<PassRecord>& records, bool swapped) {
  std::ofstream csv(path);
  csv << (swapped ? "pass_mb,t_s,free_mb,cache_mb,other_rss_mb,other_swap_mb,other_major_faults\n"
                  : "pass_mb,t_s,free_mb,cache_mb,other_rss_mb,other_major_faults\n");
  for (const PassRecord& record : records) {
    for (const effect::Sample& sample : record.samples) {
      char line[192];
      char swap[32] = "";
      if (swapped) {
        std::snprintf(swap, sizeof swap, "%.1f,",
                      mb(static_cast<double>(sample.otherSwappedBytes)));
      }
      std::snprintf(line, sizeof line, "%d,%.3f,%.1f,%.1f,%.1f,%s%llu\n", record.amountMB,
                    secondsFrom(record.start, sample.at), mb(static_cast<double>(sample.freeBytes)),
                    mb(static_cast<double>(sample.cacheBytes)),
                    mb(static_cast<double>(sample.otherResidentBytes)), swap,
                    static_cast<unsigned long long>(sample.otherMajorFaults));
      csv << line;
    }
  }
  csv.close();
  if (!csv) throw std::runtime_error("cannot write " + path);
}

std::string plotTitle(const Plan& plan) {
  char title[200];
  std::snprintf(title, sizeof title,
                "A pass in a %.0f MB group holding a %.0f MB page cache and %s of %.0f MB",
                mb(static_cast<double>(plan.limitBytes)), mb(static_cast<double>(plan.cacheBytes)),
                plan.swapMB > 0 ? "an idle process" : "another process",
                mb(static_cast<double>(plan.otherBytes)));
  std::string text = title;
  if (plan.swapMB > 0) text += ", with " + std::to_string(plan.swapMB) + " MB of swap";
  return text;
}

// The paths are passed as gnuplot strings.
void plot(const std::string& csv, const std::string& png, const Plan& plan) {
  for (const std::string& path : {csv, png}) {
    if (path.find('\'') != std::string::npos) throw std::runtime_error("a quote in " + path);
  }
  std::string amounts;
  for (const std::int32_t amount : plan.amountsMB)
    amounts += (amounts.empty() ? "" : " ") + std::to_string(amount);
  const std::string settings = "csv='" + csv + "'; png='" + png + "'; amounts='" + amounts +
                               "'; swap=" + (plan.swapMB > 0 ? "1" : "0") + "; title='" +
                               plotTitle(plan) + "'";
  effect::runProgram({"gnuplot", "-e", settings, EFFECT_PLOT_SCRIPT}, "package gnuplot-nox", false);
}

void measure(const Plan& plan, const effect::MemoryGroup& group, const std::string& out,
             const std::string& files, const effect::Interruption& interruption) {
  const bool swapRun = plan.swapMB > 0;
  interruption.check();
  group.join(getpid());
  effect::CacheFile file(files, plan.cacheBytes);
  file.warm();
  interruption.check();
  effect::OtherProcess other(plan.otherBytes, swapRun ? effect::Habit::Idle : effect::Habit::InUse);
  other.waitUntilResident(plan.otherBytes);
  std::printf("effect setup group=%s limit_mb=%.0f cache_mb=%.0f other_rss_mb=%.0f swap_mb=%.0f\n",
              group.version(), mb(static_cast<double>(plan.limitBytes)),
              mb(static_cast<double>(group.cacheBytes())),
              mb(static_cast<double>(other.residentBytes())), mb(static_cast<double>(swapBytes())));
  // Seen at once in a pipe or a file, not with the first pass's line some seconds later.
  std::fflush(stdout);
  linuxqt::LinuxVirtualMemory memory;
  PassHeap heap(memory);
  const Machine machine{group, file, other, heap, interruption};
  std::vector<PassRecord> records;
  for (const std::int32_t amountMB : plan.amountsMB) {
    interruption.check();
    records.push_back(swapRun ? runSwapPass(plan, amountMB, machine)
                              : runBusyPass(plan, amountMB, machine));
  }
  const std::string name = out + (swapRun ? "/effect-swap" : "/effect");
  writeSamples(name + ".csv", records, swapRun);
  plot(name + ".csv", name + ".png", plan);
  // A signal while the samples were written or drawn still ends the run as a stopped one.
  interruption.check();
}

}  // namespace

int main(int argc, char** argv) {
  // First, so that every thread and child after it leaves the ending signals to it.
  const effect::Interruption interruption;
  Plan plan;
  std::string out = ".";
  std::string files = "/var/tmp";
  try {
    for (int i = 1; i < argc; ++i) {
      const std::string argument = argv[i];
      if (argument == "--smoke") {
        plan.cacheBytes = 64 * kMiB;
        plan.otherBytes = 32 * kMiB;
        plan.amountsMB = {100};
        plan.before = std::chrono::milliseconds(200);
        plan.after = std::chrono::milliseconds(500);
      } else if (argument == "--swap" && i + 1 < argc) {
        plan.swapMB = effect::parseSwapMB(argv[++i]);
      } else if ((argument == "--out" || argument == "--files") && i + 1 < argc) {
        (argument == "--out" ? out : files) = argv[++i];
      } else {
        throw std::runtime_error("unknown argument \"" + argument + "\"");
      }
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr,
                 "effect: %s\nusage: effect [--smoke] [--swap MB] [--out FOLDER] [--files "
                 "FOLDER]\n",
                 error.what());
    return 2;
  }
  std::unique_ptr<effect::MemoryGroup> group;
  try {
    group = std::make_unique<effect::MemoryGroup>(plan.limitBytes);
  } catch (const std::exception& error) {
    std::fprintf(stderr,
                 "effect: no memory control group of its own (%s); it needs root. "
                 "Nothing was measured.\n",
                 error.what());
    return kSkip;
  }
  try {
    // Made before the process joins the group, so that writing the file takes nothing from it.
    std::optional<effect::SwapArea> swap;
    if (plan.swapMB > 0) swap.emplace(files, static_cast<std::uint64_t>(plan.swapMB) * kMiB);
    measure(plan, *group, out, files, interruption);
  } catch (const effect::SwapRefused& error) {
    std::fprintf(stderr, "effect: %s. Nothing was measured.\n", error.what());
    return kSkip;
  } catch (const effect::Interrupted& stop) {
    std::fprintf(stderr, "effect: %s; what the run made is removed\n", stop.what());
    return 128 + stop.signal();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "effect: %s\n", error.what());
    return 1;
  }
  return 0;
}
