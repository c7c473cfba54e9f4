// Each of the three keys acts when its value is read; the values of the start and stop keys are
// not used.
#include "cpu/win9x_statistic.h"

#include <string>

#include "toolkit/errors.h"

namespace {

const std::string kStartKey = "PerfStats\\StartStat";
const std::string kDataKey = "PerfStats\\StatData";
const std::string kStopKey = "PerfStats\\StopStat";
const std::string kUsageValue = "KERNEL\\CPUUsage";

// Reads the 4-byte usage value; false when the read fails or gives another size.
bool readUsage(const toolkit::RegistryKey& key, std::uint32_t& usage) {
  std::uint8_t bytes[4] = {};
  std::uint32_t size = sizeof bytes;
  if (platform::current().registry().queryValue(key.handle(), kUsageValue, nullptr, bytes, &size) !=
          platform::kErrorSuccess ||
      size != sizeof bytes) {
    return false;
  }
  usage = static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
          static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
  return true;
}

}  // namespace

void Win9xStatistic::start() {
  toolkit::RegistryKey startKey;
  if (!startKey.open(platform::kHkeyDynData, kStartKey, platform::kKeyAllAccess)) {
    throw toolkit::Error("Unable to start performance monitoring");
  }
  std::uint32_t ignored = 0;
  readUsage(startKey, ignored);
  startKey.close();
  if (!Win9xStatDataKey.open(platform::kHkeyDynData, kDataKey, platform::kKeyRead)) {
    throw toolkit::Error("Unable to read performance data");
  }
  Win9xStatStarted = true;
}

void Win9xStatistic::sample() {
  if (!Win9xStatStarted) start();
  // A failed read keeps the previous figure.
  readUsage(Win9xStatDataKey, Win9xCpuUsage);
}

void Win9xStatistic::stop() {
  if (!Win9xStatStarted) return;
  Win9xStatStarted = false;
  Win9xStatDataKey.close();
  toolkit::RegistryKey stopKey;
  if (!stopKey.open(platform::kHkeyDynData, kStopKey, platform::kKeyAllAccess)) return;
  std::uint32_t ignored = 0;
  readUsage(stopKey, ignored);
}
