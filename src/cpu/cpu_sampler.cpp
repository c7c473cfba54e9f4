// The NT family reads the Processor object of the performance data; every other family reads the
// 9x statistic.
#include "cpu/cpu_sampler.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "cpu/perf_data_walk.h"
#include "cpu/win9x_statistic.h"
#include "platform/platform.h"
#include "toolkit/errors.h"

namespace {

constexpr std::uint32_t kInitialBufferSize = 8192;
constexpr std::uint32_t kBufferGrowth = 4096;
const std::string kProcessorValueName = "238";

struct CpuSamplerState {
  bool IsWinNT = false;
  std::uint32_t PerfDataBufferSize = kInitialBufferSize;
  std::vector<std::uint8_t> PerfDataBuffer = std::vector<std::uint8_t>(kInitialBufferSize);
  // -1 until a sample finds the Processor object; then fixed.
  std::int32_t CpuInstanceCount = -1;
  // Zero-filled when allocated; the first reading is 0 while PrevSampleTime is still 0.
  std::vector<std::int64_t> CounterValues;
  std::vector<std::int64_t> PrevCounterValues;
  std::int64_t SampleTime = 0;  // 100-ns units since 1601
  std::int64_t PrevSampleTime = 0;
  Win9xStatistic win9x;
};

std::unique_ptr<CpuSamplerState> samplerState;

CpuSamplerState& state() {
  // A broken start-up order, in every build.
  if (samplerState == nullptr) throw std::logic_error("the CPU usage sampler has not been started");
  return *samplerState;
}

// Fills PerfDataBuffer, growing it while the source asks for more room; the answer that ends the
// loop is not examined. Gives the bytes the source returned.
PerfBytes queryPerformanceData(CpuSamplerState& s) {
  platform::Registry& registry = platform::current().registry();
  std::uint32_t size = s.PerfDataBufferSize;
  while (registry.queryValue(platform::kHkeyPerformanceData, kProcessorValueName, nullptr,
                             s.PerfDataBuffer.data(), &size) == platform::kErrorMoreData) {
    s.PerfDataBufferSize += kBufferGrowth;
    s.PerfDataBuffer.resize(s.PerfDataBufferSize);
    size = s.PerfDataBufferSize;
  }
  return PerfBytes(s.PerfDataBuffer.data(), std::min<std::size_t>(size, s.PerfDataBuffer.size()));
}

void sampleNt(CpuSamplerState& s) {
  const PerfBytes block = queryPerformanceData(s);
  const std::optional<PerfObject> processor = findPerfObject(block, kProcessorObjectTitleIndex);
  if (!processor) throw toolkit::Error("Unable to locate the \"Processor\" performance object");

  // Fixed before the counter search, so that a failing search fixes it too.
  if (s.CpuInstanceCount < 0) {
    s.CpuInstanceCount = processor->instanceCount;
    s.CounterValues.assign(static_cast<std::size_t>(s.CpuInstanceCount), 0);
    s.PrevCounterValues.assign(static_cast<std::size_t>(s.CpuInstanceCount), 0);
  }

  const std::optional<std::uint32_t> counterOffset =
      findPerfCounter(block, *processor, kProcessorTimeCounterTitleIndex);
  // Instances that cannot be reached leave the counter out of reach as well.
  if (!counterOffset ||
      !readPerfCounterValues(block, *processor, *counterOffset, s.PrevCounterValues)) {
    throw toolkit::Error("Unable to locate the \"% of CPU usage\" performance counter");
  }
  // The new values went into the older array; swapping makes them the latest.
  std::swap(s.CounterValues, s.PrevCounterValues);

  // A time that cannot be converted leaves SampleTime as it was, so that reading gives 0.
  s.PrevSampleTime = s.SampleTime;
  platform::current().system().systemTimeToFileTime(perfBlockSystemTime(block), s.SampleTime);
}

double ntFraction(CpuSamplerState& s, std::int32_t index) {
  if (s.CpuInstanceCount < 0) SampleCpuUsage();
  if (index < 0 || index >= s.CpuInstanceCount) throw toolkit::Error("CPU index out of bounds");
  if (s.SampleTime == s.PrevSampleTime || s.PrevSampleTime == 0) return 0;
  const auto i = static_cast<std::size_t>(index);
  // Differences wrap like the 64-bit integers they are.
  const auto counterDelta =
      static_cast<std::int64_t>(static_cast<std::uint64_t>(s.CounterValues[i]) -
                                static_cast<std::uint64_t>(s.PrevCounterValues[i]));
  const auto timeDelta = static_cast<std::int64_t>(static_cast<std::uint64_t>(s.SampleTime) -
                                                   static_cast<std::uint64_t>(s.PrevSampleTime));
  return static_cast<double>(1.0L - static_cast<long double>(counterDelta) /
                                        static_cast<long double>(timeDelta));
}

}  // namespace

void InitCpuSampler() {
  samplerState = std::make_unique<CpuSamplerState>();
  std::uint32_t platformId = 0;
  if (!platform::current().system().osVersion(platformId)) {
    throw toolkit::Error("Can't get the Windows version");
  }
  samplerState->IsWinNT = platformId == platform::kPlatformWin32Nt;
}

void SampleCpuUsage() {
  CpuSamplerState& s = state();
  if (s.IsWinNT) {
    sampleNt(s);
  } else {
    s.win9x.sample();
  }
}

double CpuUsageFraction(std::int32_t Index) {
  CpuSamplerState& s = state();
  if (s.IsWinNT) return ntFraction(s, Index);
  // The index is tested first, so a bad one does not start the statistic.
  if (Index != 0) throw toolkit::Error("CPU index out of bounds");
  if (!s.win9x.started()) SampleCpuUsage();
  return static_cast<double>(s.win9x.usage()) / 100.0;
}

void StopCpuStatistic() {
  if (samplerState == nullptr || samplerState->IsWinNT) return;
  samplerState->win9x.stop();
}

void DoneCpuSampler() {
  StopCpuStatistic();
  samplerState.reset();
}
