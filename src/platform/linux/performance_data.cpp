// Performance data from /proc/stat: the Processor object with its idle time counter; no other
// object or counter.
#include "platform/linux/performance_data.h"

#include <unistd.h>

#include <charconv>
#include <limits>

#include "platform/common/perf_block_builder.h"
#include "platform/linux/proc_file.h"
#include "platform/registry.h"

namespace linuxqt {

namespace {

constexpr std::int64_t kHundredNsPerSecond = 10'000'000;
constexpr int kIdleField = 3;  // after user, nice, system
constexpr int kIowaitField = 4;

struct ProcessorTimes {
  std::int64_t idle = 0;
  std::int64_t all = 0;
};

bool parseNumber(std::string_view text, std::uint64_t& value) {
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, value);
  // Without the end check "12x" would pass as 12.
  return error == std::errc() && at == end;
}

// Ticks to 100-ns units, false when they do not fit.
bool toHundredNs(std::uint64_t ticks, long ticksPerSecond, std::int64_t& out) {
  const auto hz = static_cast<std::uint64_t>(ticksPerSecond);
  const std::uint64_t seconds = ticks / hz;
  if (seconds >
      static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max() / kHundredNsPerSecond) -
          1) {
    return false;
  }
  out = static_cast<std::int64_t>(seconds * kHundredNsPerSecond +
                                  ticks % hz * kHundredNsPerSecond / hz);
  return true;
}

// One "cpu" line's figures: its idle time (idle plus iowait) and its time in all (every field),
// in 100-ns units.
bool parseLine(std::string_view figures, long ticksPerSecond, ProcessorTimes& times) {
  std::uint64_t idle = 0;
  std::uint64_t all = 0;
  int field = 0;
  while (!figures.empty()) {
    const std::size_t start = figures.find_first_not_of(' ');
    if (start == std::string_view::npos) break;
    figures.remove_prefix(start);
    const std::size_t length = figures.find(' ');
    std::uint64_t value = 0;
    if (!parseNumber(figures.substr(0, length), value)) return false;
    if (value > std::numeric_limits<std::uint64_t>::max() - all) return false;
    all += value;
    if (field == kIdleField || field == kIowaitField) idle += value;
    ++field;
    figures.remove_prefix(length == std::string_view::npos ? figures.size() : length);
  }
  // Kernels before 2.5.41 have no iowait; a line without idle is not a processor's.
  if (field <= kIdleField) return false;
  return toHundredNs(idle, ticksPerSecond, times.idle) &&
         toHundredNs(all, ticksPerSecond, times.all);
}

bool isDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

bool parseProcStat(std::string_view procStat, long ticksPerSecond, std::vector<std::int64_t>& idle,
                   std::int64_t& sampleTime) {
  if (ticksPerSecond <= 0) return false;
  idle.clear();
  std::int64_t total = 0;
  bool haveTotal = false;
  while (!procStat.empty()) {
    const std::size_t end = procStat.find('\n');
    const std::string_view line = procStat.substr(0, end);
    procStat.remove_prefix(end == std::string_view::npos ? procStat.size() : end + 1);
    if (!line.starts_with("cpu")) continue;
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos) return false;
    const std::string_view name = line.substr(3, space - 3);
    ProcessorTimes times;
    if (!parseLine(line.substr(space), ticksPerSecond, times)) return false;
    if (name.empty()) {
      if (haveTotal) return false;
      total = times.idle;
      haveTotal = true;
    } else if (isDigits(name)) {
      if (idle.empty()) sampleTime = times.all;
      idle.push_back(times.idle);
    } else {
      return false;
    }
  }
  if (!haveTotal || idle.empty()) return false;
  idle.push_back(total);
  return true;
}

long answerFromProcStat(std::string_view procStat, long ticksPerSecond, std::uint32_t* type,
                        std::uint8_t* data, std::uint32_t* size) {
  static std::vector<std::int64_t> idle;
  std::int64_t sampleTime = 0;
  if (!parseProcStat(procStat, ticksPerSecond, idle, sampleTime)) {
    return platform::kErrorFileNotFound;
  }
  return platform::common::answerProcessorQuery(idle, sampleTime, type, data, size);
}

long queryPerformanceData(const std::string&, std::uint32_t* type, std::uint8_t* data,
                          std::uint32_t* size) {
  static ProcFile file("/proc/stat");
  static std::string procStat;
  if (!file.read(procStat)) return platform::kErrorFileNotFound;
  return answerFromProcStat(procStat, sysconf(_SC_CLK_TCK), type, data, size);
}

}  // namespace linuxqt
