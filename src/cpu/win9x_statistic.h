// The 9x family's own CPU usage statistic under HKEY_DYN_DATA: started by the first sample,
// read at each sample, stopped at shut-down.
#pragma once

#include <cstdint>

#include "toolkit/registry_key.h"

class Win9xStatistic {
 public:
  // Starts the statistic when it is not running, then reads the current percentage. Raises
  // "Unable to start performance monitoring" or "Unable to read performance data".
  void sample();
  // Closes the data key and stops the statistic; nothing when it is not running.
  void stop();

  bool started() const { return Win9xStatStarted; }
  std::uint32_t usage() const { return Win9xCpuUsage; }

 private:
  void start();

  bool Win9xStatStarted = false;
  toolkit::RegistryKey Win9xStatDataKey;  // "PerfStats\\StatData", open while started
  std::uint32_t Win9xCpuUsage = 0;        // percent
};
