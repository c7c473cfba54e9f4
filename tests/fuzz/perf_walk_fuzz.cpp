// Arbitrary bytes as a performance data block: the walk must answer without reading outside them.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "cpu/perf_data_walk.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const PerfBytes block(data, size);
  perfBlockSystemTime(block);
  const auto object = findPerfObject(block, kProcessorObjectTitleIndex);
  if (!object) return 0;
  const auto counter = findPerfCounter(block, *object, kProcessorTimeCounterTitleIndex);
  if (!counter) return 0;
  // As many values as listed, as the first sample asks, and one more, as a later sample may.
  std::vector<std::int64_t> values(static_cast<std::size_t>(object->instanceCount) + 1);
  readPerfCounterValues(block, *object, *counter, values);
  values.pop_back();
  readPerfCounterValues(block, *object, *counter, values);
  return 0;
}
