#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "cpu/cpu_sampler.h"
#include "perf_block_maker.h"
#include "platform/fake/fake_platform.h"

namespace {
std::atomic<long> allocations{0};
}

void* operator new(std::size_t size) {
  ++allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

constexpr std::int64_t kBaseTime = 134'168'400'000'000'000;  // 2026-03-01 12:00 UTC

// Answers performance data queries from one prepared block, copying it as the system does,
// without allocating on its own.
class BlockRegistry : public fake::FakeRegistry {
 public:
  long queryValue(platform::HKey key, const std::string& name, std::uint32_t* type,
                  std::uint8_t* data, std::uint32_t* size) override {
    if (key != platform::kHkeyPerformanceData) {
      return fake::FakeRegistry::queryValue(key, name, type, data, size);
    }
    if (*size < block.size()) {
      *size = 0;
      return platform::kErrorMoreData;
    }
    // Each query moves the clock and the idle counters on, as a live source would.
    stamp += 10'000'000;
    PerfBlockMaker::put16(block, 48, static_cast<std::uint16_t>(stamp / 10'000'000 % 60));
    std::memcpy(data, block.data(), block.size());
    *size = static_cast<std::uint32_t>(block.size());
    return platform::kErrorSuccess;
  }
  std::vector<std::uint8_t> block;
  std::int64_t stamp = 0;
};

class BlockPlatform : public fake::FakePlatform {
 public:
  platform::Registry& registry() override { return blocks; }
  BlockRegistry blocks;
};

TEST(CpuSampleAllocation, NoneOnceTheBufferHasGrown) {
  BlockPlatform platform;
  std::vector<std::int64_t> values(64, 0);
  platform.blocks.block = PerfBlockMaker::make({processorObject(values)}, kBaseTime, 20'000);
  InitCpuSampler();
  SampleCpuUsage();  // grows the buffer and allocates the two arrays

  const long before = allocations.load();
  for (int i = 0; i < 100; ++i) {
    SampleCpuUsage();
    CpuUsageFraction(i % 64);
  }
  EXPECT_EQ(allocations.load() - before, 0);
  DoneCpuSampler();
}

TEST(CpuSampleAllocation, CountingSeesTheGrowth) {
  // The counter itself works: the first sample of a large block allocates.
  BlockPlatform platform;
  platform.blocks.block = PerfBlockMaker::make({processorObject({0, 0})}, kBaseTime, 20'000);
  InitCpuSampler();
  const long before = allocations.load();
  SampleCpuUsage();
  EXPECT_GT(allocations.load() - before, 0);
  DoneCpuSampler();
}

}  // namespace
