// What a pass does to a small machine: a memory control group of its own holding a warm page cache
// and another program in use, passes through the program's own heap on the Linux backend, and the
// group sampled every 10 ms from before each pass to 3 s after it.
//   effect [--smoke] [--out FOLDER] [--files FOLDER]
// Prints a line a pass and writes effect.csv and effect.png (drawn by gnuplot) in the output
// folder. The control group needs root: without it, it says so and ends with status 77.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/memory_pass.h"
#include "cache_file.h"
#include "heap/pass_heap.h"
#include "memory_group.h"
#include "other_process.h"
#include "platform/linux/virtual_memory.h"
#include "sampler.h"
#include "toolkit/errors.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::uint64_t kMiB = 1 << 20;
constexpr int kSkip = 77;

// By default the cache and the other process take 384 + 128 = 512 MiB of the 768, leaving at most
// 256 MiB for the benchmark itself and its pass. The amounts thus run from well within that room
// to 500, far beyond it.
struct Plan {
  std::uint64_t limitBytes = 768 * kMiB;
  std::size_t cacheBytes = 384 * kMiB;
  std::size_t otherBytes = 128 * kMiB;
  std::vector<std::int32_t> amountsMB{10, 100, 255, 500};
  std::chrono::milliseconds before{1000};
  std::chrono::milliseconds after{3000};
  std::chrono::milliseconds period{10};
};

// One pass, and where it leaves the file's cache.
struct PassRecord {
  std::int32_t amountMB;
  // The zero of the CSV's time column, and the line between the samples before and after in the
  // summary.
  Clock::time_point start;
  std::vector<effect::Sample> samples;
  double warmReadSeconds;
  double rereadSeconds;
  bool failed;
};

double mb(double bytes) {
  return bytes / static_cast<double>(kMiB);
}

// Whole MB for the summary line, never "-0".
double wholeMB(double bytes) {
  // A change of -0.3 MB rounds to -0.0, which compares equal to 0 and is replaced by a plain 0.
  const double rounded = std::round(mb(bytes));
  return rounded == 0 ? 0 : rounded;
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

PassRecord runPass(const Plan& plan, std::int32_t amountMB, PassHeap& heap,
                   const effect::CacheFile& file, const effect::MemoryGroup& group,
                   const effect::OtherProcess& other) {
  // The first read brings back what an earlier pass took from the cache; the fastest of the next
  // three is the warm figure.
  file.timedRead();
  // The minimum of three reads filters out chance delays, which can only make a read slower.
  double warm = file.timedRead();
  for (int i = 0; i < 2; ++i) warm = std::min(warm, file.timedRead());
  PassRecord record{amountMB, {}, {}, warm, 0, false};
  // Sampling starts with this construction, after the warm reads, so they do not appear in the
  // samples. If something below throws, the sampler's destructor stops and joins its thread.
  effect::Sampler sampler(group, other, plan.period);
  std::this_thread::sleep_for(plan.before);
  // Taken after the wait, so the samples of that wait form the baseline that printSummary
  // averages.
  record.start = Clock::now();
  try {
    obtainAndReturnBlocks(heap, amountMB);
  } catch (const toolkit::OutOfMemoryError&) {
    // Running out of memory is a result to report, not an end to the run: the samples and the
    // reread are still taken. Other exceptions leave through main's handler.
    record.failed = true;
  }
  std::this_thread::sleep_for(plan.after);
  record.samples = sampler.finish();
  // Read only once sampling has finished, because the read itself refills the cache and would hide
  // what the pass took from it.
  record.rereadSeconds = file.timedRead();
  return record;
}

// Compares the mean of the samples before the pass with what follows: the last sample for free
// memory and cache, but the lowest one for the other process, whose pages may return before
// sampling ends.
void printSummary(const PassRecord& record) {
  double freeBefore = 0, cacheBefore = 0, otherBefore = 0;
  int before = 0;
  // Larger than any real size, so the first sample after the start replaces it.
  double otherLowest = 1e30;
  for (const effect::Sample& sample : record.samples) {
    if (sample.at < record.start) {
      freeBefore += static_cast<double>(sample.freeBytes);
      cacheBefore += static_cast<double>(sample.cacheBytes);
      otherBefore += static_cast<double>(sample.otherResidentBytes);
      ++before;
    } else {
      otherLowest = std::min(otherLowest, static_cast<double>(sample.otherResidentBytes));
    }
  }
  // The order matters: with no samples at all, before is 0 and back() is not called on an empty
  // vector. Passing this check also means that the division by before is valid and that
  // otherLowest holds a real sample.
  if (before == 0 || record.samples.back().at < record.start) {
    throw std::runtime_error("no samples on both sides of the pass");
  }
  freeBefore /= before;
  cacheBefore /= before;
  otherBefore /= before;
  const effect::Sample& last = record.samples.back();
  std::printf(
      "effect mb=%d free_before_mb=%.0f free_after_3s_mb=%.0f cache_lost_mb=%.0f "
      "other_rss_lost_mb=%.0f reread_slowdown=%.2f%s\n",
      record.amountMB, wholeMB(freeBefore), wholeMB(static_cast<double>(last.freeBytes)),
      wholeMB(cacheBefore - static_cast<double>(last.cacheBytes)),
      wholeMB(otherBefore - otherLowest), record.rereadSeconds / record.warmReadSeconds,
      record.failed ? " failed=out-of-memory" : "");
  // Shows each pass as it completes, even when the output goes to a pipe or a file.
  std::fflush(stdout);
}

void writeSamples(const std::string& path, const std::vector<PassRecord>& records) {
  std::ofstream csv(path);
  csv << "pass_mb,t_s,free_mb,cache_mb,other_rss_mb,other_major_faults\n";
  for (const PassRecord& record : records) {
    for (const effect::Sample& sample : record.samples) {
      char line[160];
      std::snprintf(line, sizeof line, "%d,%.3f,%.1f,%.1f,%.1f,%llu\n", record.amountMB,
                    secondsFrom(record.start, sample.at), mb(static_cast<double>(sample.freeBytes)),
                    mb(static_cast<double>(sample.cacheBytes)),
                    mb(static_cast<double>(sample.otherResidentBytes)),
                    static_cast<unsigned long long>(sample.otherMajorFaults));
      csv << line;
    }
  }
  // Closing flushes what is still buffered, so a full disk is noticed by the check that follows.
  csv.close();
  if (!csv) throw std::runtime_error("cannot write " + path);
}

// gnuplot itself, with no shell between: the paths are passed as gnuplot strings.
void plot(const std::string& csv, const std::string& png, const Plan& plan) {
  for (const std::string& path : {csv, png}) {
    // The paths go between single quotes in the gnuplot settings, where a quote of their own would
    // end the string early.
    if (path.find('\'') != std::string::npos) throw std::runtime_error("a quote in " + path);
  }
  std::string amounts;
  for (const std::int32_t amount : plan.amountsMB)
    amounts += (amounts.empty() ? "" : " ") + std::to_string(amount);
  // With the defaults this gives csv='./effect.csv'; png='./effect.png'; amounts='10 100 255 500'.
  // gnuplot runs the -e text before the script, so the script finds these variables set.
  std::string settings = "csv='" + csv + "'; png='" + png + "'; amounts='" + amounts + "'";
  std::string script = EFFECT_PLOT_SCRIPT;
  std::string program = "gnuplot", option = "-e";
  // The argument array needs writable char pointers, so every argument lives in a local string
  // that outlasts the spawn call; the null pointer ends the list.
  char* arguments[] = {program.data(), option.data(), settings.data(), script.data(), nullptr};
  pid_t child = 0;
  if (posix_spawnp(&child, "gnuplot", nullptr, nullptr, arguments, environ) != 0) {
    throw std::runtime_error("cannot start gnuplot (package gnuplot-nox)");
  }
  int status = 0;
  // Waits for gnuplot to end, so that its status can be checked and the child is reaped.
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("gnuplot failed");
}

}  // namespace

int main(int argc, char** argv) {
  Plan plan;
  std::string out = ".";
  std::string files = "/var/tmp";
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--smoke") {
      // The short run holds 64 + 32 = 96 MiB under the unchanged 768 MiB limit, so its one pass of
      // 100 meets little pressure.
      plan.cacheBytes = 64 * kMiB;
      plan.otherBytes = 32 * kMiB;
      plan.amountsMB = {100};
      plan.before = std::chrono::milliseconds(200);
      plan.after = std::chrono::milliseconds(500);
    } else if ((argument == "--out" || argument == "--files") && i + 1 < argc) {
      (argument == "--out" ? out : files) = argv[++i];
    } else {
      // Also reached when --out or --files is the last argument and has no value after it.
      std::fprintf(stderr, "usage: effect [--smoke] [--out FOLDER] [--files FOLDER]\n");
      return 2;
    }
  }
  // Declared outside the try block below so that it is destroyed last: the other process must be
  // reaped before the group can be removed.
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
    // Must come before the file and the fork. The kernel charges page cache to the group of the
    // process that brings it in, and a forked child starts in its parent's group.
    group->join(getpid());
    effect::CacheFile file(files, plan.cacheBytes);
    file.warm();
    effect::OtherProcess other(plan.otherBytes);
    // Without this wait the first pass could take its baseline while the other process is still
    // filling its memory.
    other.waitUntilResident(plan.otherBytes);
    std::printf(
        "effect setup group=%s limit_mb=%.0f cache_mb=%.0f other_rss_mb=%.0f swap_mb=%.0f\n",
        group->version(), mb(static_cast<double>(plan.limitBytes)),
        mb(static_cast<double>(group->cacheBytes())),
        mb(static_cast<double>(other.residentBytes())), mb(static_cast<double>(swapBytes())));
    linuxqt::LinuxVirtualMemory memory;
    // One heap serves all the passes, so a later pass meets whatever state the earlier ones left
    // in it.
    PassHeap heap(memory);
    std::vector<PassRecord> records;
    for (const std::int32_t amountMB : plan.amountsMB) {
      records.push_back(runPass(plan, amountMB, heap, file, *group, other));
      printSummary(records.back());
    }
    // Written only after the last pass; an exception in any pass leaves the printed lines but no
    // CSV.
    writeSamples(out + "/effect.csv", records);
    plot(out + "/effect.csv", out + "/effect.png", plan);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "effect: %s\n", error.what());
    return 1;
  }
  return 0;
}
