/*
 * Runs the CPU sampler against a fake platform and checks the usage it reports and the errors it
 * raises. On the NT path a test builds a performance data block, the sampler queries and walks it,
 * and the reading compares the latest two samples. On the Win9x path the figure comes from
 * registry statistics that have to be started and stopped. The sampler is a set of free functions,
 * so what it learned, such as the instance count, carries over between calls. InitCpuSampler has
 * to come before sampling.
 */
#include "cpu/cpu_sampler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "perf_block_maker.h"
#include "platform/fake/fake_platform.h"
#include "toolkit/errors.h"

namespace {

// 2026-03-01 12:00:00 UTC, so that time stamps are far from 0.
constexpr std::int64_t kBaseTime = 134'168'400'000'000'000;
// Time stamps and idle counters share this unit of 100 ns, so 1000 ms of full idleness adds
// 10,000,000 to a counter.
constexpr std::int64_t kTicksPerMs = 10'000;

const char* const kNoProcessor = "Unable to locate the \"Processor\" performance object";
const char* const kNoCounter = "Unable to locate the \"% of CPU usage\" performance counter";
const char* const kOutOfBounds = "CPU index out of bounds";

// Takes a plain function pointer, so it suits the calls without arguments. An exception that is
// not a toolkit::Error passes through and fails the test.
std::string messageOf(void (*operation)()) {
  try {
    operation();
  } catch (const toolkit::Error& error) {
    return error.what();
  }
  return "(nothing raised)";
}

std::string fractionMessage(std::int32_t index) {
  try {
    CpuUsageFraction(index);
  } catch (const toolkit::Error& error) {
    return error.what();
  }
  return "(nothing raised)";
}

class CpuSamplerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The fake asks this callback for the data on a query, so a test changes what the next sample
    // sees by assigning block. The requested names are kept for checking.
    fake.reg.performanceData = [this](const std::string& name) {
      names.push_back(name);
      return block;
    };
  }
  // The sampler's state would outlive the test. It is ended here rather than in a destructor,
  // while the fake registry it may still read from exists. This also runs after a failed start-up
  // or none at all, so DoneCpuSampler has to cope with both.
  void TearDown() override { DoneCpuSampler(); }

  // A Processor object at msSinceBase with these idle counter values.
  void serve(std::int64_t msSinceBase, std::vector<std::int64_t> values) {
    block = PerfBlockMaker::make({processorObject(std::move(values))},
                                 kBaseTime + msSinceBase * kTicksPerMs);
  }
  void sampleAt(std::int64_t msSinceBase, std::vector<std::int64_t> values) {
    serve(msSinceBase, std::move(values));
    SampleCpuUsage();
  }

  fake::FakePlatform fake;
  std::vector<std::uint8_t> block;
  std::vector<std::string> names;
};

TEST_F(CpuSamplerTest, StartUpFailsWithoutTheVersion) {
  // Start-up is left to the tests, not done in SetUp, so that they can change the fake machine
  // first.
  fake.sys.versionAvailable = false;
  EXPECT_EQ(messageOf(InitCpuSampler), "Can't get the Windows version");
}

TEST_F(CpuSamplerTest, SamplingBeforeTheStartUpThrowsInEveryBuild) {
  // A missing start-up is a programming error and so has a type of its own, not the toolkit::Error
  // that a failing machine gives.
  EXPECT_THROW(SampleCpuUsage(), std::logic_error);
  EXPECT_THROW(CpuUsageFraction(0), std::logic_error);
}

// The performance data block's size, and the buffer sizes offered until it fits.
struct GrowthCase {
  std::size_t blockSize;
  // The last entry is the size that fitted. For 8193 bytes the offer of 8192 is one byte short, so
  // 12288 follows.
  std::vector<std::uint32_t> firstSampleOffers;
};

class CpuSamplerGrowthTest : public CpuSamplerTest,
                             public ::testing::WithParamInterface<GrowthCase> {};

TEST_P(CpuSamplerGrowthTest, GrowsBy4096UntilTheBlockFitsAndKeepsTheSize) {
  InitCpuSampler();
  block = PerfBlockMaker::make({processorObject({1, 2})}, kBaseTime, GetParam().blockSize);
  SampleCpuUsage();
  EXPECT_EQ(fake.reg.performanceQuerySizes, GetParam().firstSampleOffers);
  // Growing the buffer means asking again, so the same name is requested once per offer.
  EXPECT_EQ(names, std::vector<std::string>(GetParam().firstSampleOffers.size(), "238"));

  // Forget the first sample's offers, so that the next check sees the second sample alone: it has
  // to begin at the size that fitted, without growing again.
  fake.reg.performanceQuerySizes.clear();
  SampleCpuUsage();
  EXPECT_EQ(fake.reg.performanceQuerySizes,
            std::vector<std::uint32_t>{GetParam().firstSampleOffers.back()});
}

INSTANTIATE_TEST_SUITE_P(Table, CpuSamplerGrowthTest,
                         ::testing::Values(GrowthCase{400, {8192}}, GrowthCase{8192, {8192}},
                                           GrowthCase{8193, {8192, 12288}},
                                           GrowthCase{16384, {8192, 12288, 16384}},
                                           GrowthCase{16385, {8192, 12288, 16384, 20480}},
                                           GrowthCase{20480, {8192, 12288, 16384, 20480}}));

// Samples (time in ms, idle counter of instance 0) and the fraction after the last.
struct Reading {
  const char* name;
  std::vector<std::pair<std::int64_t, std::int64_t>> samples;
  double fraction;
};

class CpuSamplerReadingTest : public CpuSamplerTest,
                              public ::testing::WithParamInterface<Reading> {};

TEST_P(CpuSamplerReadingTest, IsOneMinusIdleGrowthOverElapsedTime) {
  InitCpuSampler();
  for (const auto& [ms, idle] : GetParam().samples) sampleAt(ms, {idle});
  EXPECT_DOUBLE_EQ(CpuUsageFraction(0), GetParam().fraction);
  // A second reading with no sample in between is the same.
  EXPECT_DOUBLE_EQ(CpuUsageFraction(0), GetParam().fraction);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CpuSamplerReadingTest,
    ::testing::Values(
        Reading{"FirstSampleReadsZero", {{0, 5'000'000}}, 0.0},
        Reading{"QuarterBusy", {{0, 0}, {1000, 7'500'000}}, 0.25},
        Reading{"FullyIdle", {{0, 100}, {1000, 10'000'100}}, 0.0},
        Reading{"FullyBusy", {{0, 100}, {1000, 100}}, 1.0},
        Reading{"SameTimeStampReadsZero", {{0, 0}, {1000, 0}, {1000, 9'000'000}}, 0.0},
        // Only the latest two samples count.
        Reading{"LatestPairOnly", {{0, 0}, {1000, 10'000'000}, {2000, 12'000'000}}, 0.8},
        // After a pause the reading averages over all of it.
        Reading{"AfterAPause", {{0, 0}, {1000, 5'000'000}, {61'000, 455'000'000}}, 0.25},
        Reading{"CounterWentDown", {{0, 10'000'000}, {1000, 9'000'000}}, 1.1},
        Reading{"ClockSetBack", {{10'000, 0}, {9000, 5'000'000}}, 1.5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CpuSamplerTest, UnconvertibleTimeStampKeepsTheTimeBefore) {
  InitCpuSampler();
  sampleAt(0, {0});
  sampleAt(1000, {5'000'000});
  serve(2000, {6'000'000});
  // Offset 38 is the month in the header's SYSTEMTIME, behind the year at 36. It is patched after
  // serve has built a valid block.
  PerfBlockMaker::put16(block, 38, 13);  // month 13
  SampleCpuUsage();
  // The time stays at 1000 ms, so no time has elapsed and the reading is 0, although the counter
  // moved.
  EXPECT_EQ(CpuUsageFraction(0), 0.0);
  // The next reading's time runs from 1000 ms, its counter from the unstamped sample.
  sampleAt(3000, {8'000'000});
  // Elapsed are 3000 - 1000 ms, or 20,000,000 ticks, and the counter grew by 8,000,000 -
  // 6,000,000: 1 - 0.1 = 0.9.
  EXPECT_DOUBLE_EQ(CpuUsageFraction(0), 0.9);
}

TEST_F(CpuSamplerTest, EachIndexReadsItsOwnInstance) {
  InitCpuSampler();
  sampleAt(0, {0, 0, 0});
  // 500 ms are 5,000,000 ticks, so the idle shares are 1, 0.2 and 0.8.
  sampleAt(500, {5'000'000, 1'000'000, 4'000'000});
  EXPECT_DOUBLE_EQ(CpuUsageFraction(0), 0.0);
  EXPECT_DOUBLE_EQ(CpuUsageFraction(1), 0.8);
  EXPECT_DOUBLE_EQ(CpuUsageFraction(2), 0.2);
}

TEST_F(CpuSamplerTest, FirstReadingTakesTheFirstSample) {
  InitCpuSampler();
  serve(0, {0, 0});
  // No SampleCpuUsage came before, so this call samples by itself. The next one finds the count
  // fixed and does not query again.
  EXPECT_EQ(CpuUsageFraction(0), 0.0);
  EXPECT_EQ(fake.reg.performanceQueries, 1);
  EXPECT_EQ(CpuUsageFraction(1), 0.0);
  EXPECT_EQ(fake.reg.performanceQueries, 1);
}

TEST_F(CpuSamplerTest, NtIndexOutsideTheInstancesRaises) {
  InitCpuSampler();
  serve(0, {0, 0, 0});
  // With three instances, 3 is the first index past the end. The extremes catch a test of the
  // index that overflows or ignores the sign.
  for (std::int32_t index : {-1, 3, 4, INT32_MIN, INT32_MAX}) {
    EXPECT_EQ(fractionMessage(index), kOutOfBounds) << index;
  }
  // The first call sampled before testing the index; none sampled again.
  EXPECT_EQ(fake.reg.performanceQueries, 1);
  EXPECT_EQ(fractionMessage(2), "(nothing raised)");
}

TEST_F(CpuSamplerTest, InstanceCountIsFixedByTheFirstSample) {
  InitCpuSampler();
  sampleAt(0, {0, 0});
  // The two added instances are ignored: index 2 stays out of bounds, and the first two are still
  // read.
  sampleAt(1000, {5'000'000, 0, 0, 0});
  EXPECT_EQ(fractionMessage(2), kOutOfBounds);
  EXPECT_DOUBLE_EQ(CpuUsageFraction(0), 0.5);
}

TEST_F(CpuSamplerTest, ObjectWithoutInstancesHasNoValidIndex) {
  InitCpuSampler();
  // An instance count of -1 is how an object says that it has no instances. It has to act as a
  // count of 0, not as a huge unsigned number.
  block = PerfBlockMaker::make({processorObject({}).listing(-1)}, kBaseTime);
  EXPECT_EQ(fractionMessage(0), kOutOfBounds);
  // Sampling such an object is no error in itself; only asking for an index is.
  SampleCpuUsage();
  EXPECT_EQ(fake.reg.performanceQueries, 2);
}

TEST_F(CpuSamplerTest, CountIsFixedEvenWhenTheCounterIsMissing) {
  InitCpuSampler();
  block = PerfBlockMaker::make({processorObject({1, 2, 3}, {4, 5})}, kBaseTime);
  // The count of three is taken from the object before counter 6 is looked for, so it stands
  // although the sample fails. That is why the calls below test the index against it and do not
  // query again.
  EXPECT_EQ(messageOf(SampleCpuUsage), kNoCounter);
  EXPECT_EQ(fractionMessage(3), kOutOfBounds);
  EXPECT_EQ(fractionMessage(2), "(nothing raised)");
  EXPECT_EQ(fake.reg.performanceQueries, 1);
}

TEST_F(CpuSamplerTest, NoObjectFoundLeavesTheCountUnfixed) {
  InitCpuSampler();
  block = PerfBlockMaker::make({otherObject(230, {1})}, kBaseTime);
  EXPECT_EQ(fractionMessage(0), kNoProcessor);
  EXPECT_EQ(fractionMessage(0), kNoProcessor);
  // Without a fixed count, both calls had to sample for themselves, and both failed in the same
  // way.
  EXPECT_EQ(fake.reg.performanceQueries, 2);
}

// Blocks the walk cannot use, and the message each gives.
struct BadBlock {
  const char* name;
  // A function rather than a finished block, so the block is built inside the test that uses it.
  // The lambdas capture nothing and convert to this pointer.
  std::vector<std::uint8_t> (*make)();
  const char* message;
};

std::vector<std::uint8_t> goodBlock() {
  return PerfBlockMaker::make({otherObject(230, {1}), processorObject({1, 2}, {4, 6})}, kBaseTime);
}

// The Processor object (the second) starts here in goodBlock.
std::size_t processorOffset(const std::vector<std::uint8_t>& b) {
  // The first object starts at 88 and opens with its own length, which leads to the second. The
  // top byte is widened before the shift, since as an int it could reach the sign bit.
  return 88 + (b[88] | b[89] << 8 | b[90] << 16 | static_cast<std::size_t>(b[91]) << 24);
}

const BadBlock kBadBlocks[] = {
    {"NoObjects", [] { return PerfBlockMaker::make({}, kBaseTime); }, kNoProcessor},
    {"ShorterThanItsHeader", [] { return std::vector<std::uint8_t>(40); }, kNoProcessor},
    {"OnlyOtherObjects",
     [] {
       return PerfBlockMaker::make({otherObject(230, {1}), otherObject(2, {1})}, kBaseTime);
     },
     kNoProcessor},
    {"ProcessorBeyondNumObjectTypes",
     [] {
       auto b = goodBlock();
       // Offset 28 holds the number of objects. With 1 the walk has to end before the second
       // object, though its bytes are still there.
       PerfBlockMaker::put32(b, 28, 1);
       return b;
     },
     kNoProcessor},
    {"ObjectChainLeavesTheData",
     [] {
       auto b = goodBlock();
       // The first object's length is the step to the next one, and this step lands far past the
       // end.
       PerfBlockMaker::put32(b, 88, 0x7FFFFFF0);
       return b;
     },
     kNoProcessor},
    {"ObjectChainStandsStill",
     [] {
       auto b = goodBlock();
       PerfBlockMaker::put32(b, 88, 0);
       // A step of 0 would visit the same object again and again. The huge object count keeps the
       // count from ending that walk early.
       PerfBlockMaker::put32(b, 28, 0xFFFFFFFF);
       return b;
     },
     kNoProcessor},
    {"MoreInstancesListedThanTheDataHolds",
     [] {
       auto b = goodBlock();
       // Offset 40 in an object is its instance count. One that the data cannot hold disqualifies
       // the object itself, hence the message about the object and not the counter.
       PerfBlockMaker::put32(b, processorOffset(b) + 40, 0x10000000);
       return b;
     },
     kNoProcessor},
    {"FirstObjectBeyondTheData",
     [] {
       auto b = goodBlock();
       // Offset 24 is the header length, where the first object begins. The block's size is the
       // smallest value that leaves no byte to read there.
       PerfBlockMaker::put32(b, 24, static_cast<std::uint32_t>(b.size()));
       return b;
     },
     kNoProcessor},
    {"NoCounterSix",
     [] {
       return PerfBlockMaker::make({processorObject({1, 2}, {4, 5, 7})}, kBaseTime);
     },
     kNoCounter},
    {"CounterSixBeyondNumCounters",
     [] {
       auto b = goodBlock();
       // Offset 32 in an object is its counter count. Counter 6 is the second of two here, so a
       // count of 1 puts it out of reach.
       PerfBlockMaker::put32(b, processorOffset(b) + 32, 1);
       return b;
     },
     kNoCounter},
    {"CounterChainLeavesTheData",
     [] {
       auto b = goodBlock();
       // The counter definitions start 64 bytes into the object, each opening with its own length.
       // The first one, for counter 4, now steps out of the data before 6 is reached.
       PerfBlockMaker::put32(b, processorOffset(b) + 64, 0x7FFFFFF0);
       return b;
     },
     kNoCounter},
    {"CounterValueBeyondTheData",
     [] {
       auto b = goodBlock();
       // Skips the object header (64) and the definition of counter 4 (40) to reach the value's
       // offset, at 36 in the definition of counter 6.
       PerfBlockMaker::put32(b, processorOffset(b) + 64 + 40 + 36, 0x7FFFFFF0);
       return b;
     },
     kNoCounter},
    {"InstanceChainLeavesTheData",
     [] {
       auto b = goodBlock();
       // The first instance's counter block points past the end.
       const std::size_t instance = processorOffset(b) + 64 + 2 * 40;
       PerfBlockMaker::put32(b, instance + 24, 0x7FFFFFF0);
       return b;
     },
     kNoCounter},
    {"CutShortInTheLastInstance",
     [] {
       auto b = goodBlock();
       // The object and counter definitions stay whole, so the data first runs out while the
       // instances are read.
       b.resize(b.size() - 4);
       return b;
     },
     kNoCounter},
};

class CpuSamplerBadBlockTest : public CpuSamplerTest,
                               public ::testing::WithParamInterface<BadBlock> {};

TEST_P(CpuSamplerBadBlockTest, RaisesAndKeepsTheLastReading) {
  InitCpuSampler();
  // Fix the count at two with two good samples: instance 1 a quarter busy.
  block = PerfBlockMaker::make({processorObject({0, 0})}, kBaseTime);
  SampleCpuUsage();
  block = PerfBlockMaker::make({processorObject({0, 7'500'000})}, kBaseTime + 1000 * kTicksPerMs);
  SampleCpuUsage();

  block = GetParam().make();
  EXPECT_EQ(messageOf(SampleCpuUsage), GetParam().message);
  // The good pair gave 1 - 7,500,000 / 10,000,000 = 0.25. A failed sample may not disturb the
  // values behind that reading.
  EXPECT_DOUBLE_EQ(CpuUsageFraction(1), 0.25);
}

// No good sample has fixed the count here, so the refusal cannot depend on what an earlier one
// left behind.
TEST_P(CpuSamplerBadBlockTest, RaisesOnTheFirstSampleToo) {
  InitCpuSampler();
  block = GetParam().make();
  EXPECT_EQ(messageOf(SampleCpuUsage), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Table, CpuSamplerBadBlockTest, ::testing::ValuesIn(kBadBlocks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CpuSamplerTest, FewerInstancesThanTheCountReachNoCounter) {
  InitCpuSampler();
  sampleAt(0, {0, 0, 0});
  sampleAt(1000, {2'500'000, 0, 0});
  serve(2000, {0, 0});
  EXPECT_EQ(messageOf(SampleCpuUsage), kNoCounter);
  // Still the reading from the pair before: 1 - 2,500,000 / 10,000,000.
  EXPECT_DOUBLE_EQ(CpuUsageFraction(0), 0.75);
  // Three instances in the data, but the object lists two: the count itself refuses it.
  block =
      PerfBlockMaker::make({processorObject({0, 0, 0}).listing(2)}, kBaseTime + 3000 * kTicksPerMs);
  EXPECT_EQ(messageOf(SampleCpuUsage), kNoCounter);
  EXPECT_DOUBLE_EQ(CpuUsageFraction(0), 0.75);
}

TEST_F(CpuSamplerTest, FailedQueryWalksTheUntouchedBuffer) {
  // Without a callback the query fails. The sampler does not report that as such; it goes on to
  // walk a buffer with no objects in it, which ends in the missing object's message.
  fake.reg.performanceData = nullptr;
  InitCpuSampler();
  EXPECT_EQ(messageOf(SampleCpuUsage), kNoProcessor);
}

TEST_F(CpuSamplerTest, ProcessorFoundAmongOtherObjects) {
  InitCpuSampler();
  // Counter 6 is third in its object and the object is third in the block, so both walks have to
  // step past entries that do not match.
  const auto objects = [](std::int64_t idle) {
    return std::vector<MadeObject>{otherObject(2, {0}), otherObject(230, {1, 2, 3}),
                                   processorObject({idle}, {1, 2, 6})};
  };
  block = PerfBlockMaker::make(objects(0), kBaseTime);
  SampleCpuUsage();
  block = PerfBlockMaker::make(objects(9'000'000), kBaseTime + 1000 * kTicksPerMs);
  SampleCpuUsage();
  EXPECT_DOUBLE_EQ(CpuUsageFraction(0), 0.1);
}

TEST_F(CpuSamplerTest, NtShutDownLeavesTheDynamicDataAlone) {
  // The statistic has to exist for this test to mean anything: the fake does not record a read of
  // a missing key, so a wrong attempt to stop it would go unseen.
  fake.reg.addWin9xStatistic(10);
  InitCpuSampler();
  sampleAt(0, {0});
  DoneCpuSampler();
  EXPECT_TRUE(fake.reg.reads.empty());
}

class Win9xSamplerTest : public CpuSamplerTest {
 protected:
  // The platform is chosen before the test calls InitCpuSampler. The base SetUp still installs the
  // performance data callback, so a wrong query would be counted.
  void SetUp() override {
    CpuSamplerTest::SetUp();
    fake.sys.platformId = platform::kPlatformWin32Windows;
  }
  // Builds the text under which the fake records a read of this value.
  static std::string read(const char* key) {
    return fake::FakeRegistry::path(platform::kHkeyDynData, key) + ":KERNEL\\CPUUsage";
  }
};

TEST_F(Win9xSamplerTest, StatisticGivesTheFigureInPercent) {
  fake.reg.addWin9xStatistic(37);
  InitCpuSampler();
  // The first reading starts the statistic and then reads it. An exact compare works because 37 /
  // 100.0 rounds to the same double as the literal.
  EXPECT_EQ(CpuUsageFraction(0), 0.37);
  EXPECT_EQ(fake.reg.reads,
            (std::vector<std::string>{read("PerfStats\\StartStat"), read("PerfStats\\StatData")}));
  // The data key stays open between samples.
  EXPECT_EQ(fake.reg.openHandles(), 1u);
  EXPECT_EQ(fake.reg.performanceQueries, 0);
}

TEST_F(Win9xSamplerTest, EachSampleReadsTheDataKeyOnly) {
  fake.reg.addWin9xStatistic(37);
  InitCpuSampler();
  SampleCpuUsage();
  fake.reg.setDword(platform::kHkeyDynData, "PerfStats\\StatData", "KERNEL\\CPUUsage", 81);
  SampleCpuUsage();
  EXPECT_EQ(CpuUsageFraction(0), 0.81);
  // Start and data for the first sample, then data alone for the second.
  EXPECT_EQ(fake.reg.reads.size(), 3u);
  EXPECT_EQ(fake.reg.reads.back(), read("PerfStats\\StatData"));
}

TEST_F(Win9xSamplerTest, EveryIndexButZeroRaisesWithoutStarting) {
  fake.reg.addWin9xStatistic(37);
  InitCpuSampler();
  for (std::int32_t index : {-1, 1, 2, INT32_MIN, INT32_MAX}) {
    EXPECT_EQ(fractionMessage(index), kOutOfBounds) << index;
  }
  // Here the index is tested before anything is started, unlike on the NT path, where the first
  // call samples before it tests the index.
  EXPECT_TRUE(fake.reg.reads.empty());
  EXPECT_EQ(fake.reg.openHandles(), 0u);
}

TEST_F(Win9xSamplerTest, MissingStartKeyRaisesAndRetries) {
  InitCpuSampler();
  EXPECT_EQ(messageOf(SampleCpuUsage), "Unable to start performance monitoring");
  fake.reg.addWin9xStatistic(12);
  // The failure left the statistic stopped, so this call starts it anew.
  EXPECT_EQ(CpuUsageFraction(0), 0.12);
}

TEST_F(Win9xSamplerTest, MissingDataKeyRaisesAfterStartingAndRetriesFromTheStart) {
  // Only the start key exists, so starting succeeds and opening the data key then fails.
  fake.reg.setDword(platform::kHkeyDynData, "PerfStats\\StartStat", "KERNEL\\CPUUsage", 0);
  InitCpuSampler();
  EXPECT_EQ(messageOf(SampleCpuUsage), "Unable to read performance data");
  EXPECT_EQ(fake.reg.reads, std::vector<std::string>{read("PerfStats\\StartStat")});
  EXPECT_EQ(fake.reg.openHandles(), 0u);

  EXPECT_EQ(messageOf(SampleCpuUsage), "Unable to read performance data");
  // The second attempt read the start key again, as the first one did not count as started.
  EXPECT_EQ(fake.reg.reads.size(), 2u);
  // Still stopped, so shut-down has nothing to stop.
  DoneCpuSampler();
  EXPECT_EQ(fake.reg.reads.size(), 2u);
}

TEST_F(Win9xSamplerTest, FailedReadKeepsThePreviousFigure) {
  fake.reg.addWin9xStatistic(37);
  InitCpuSampler();
  SampleCpuUsage();
  // A value of the wrong size is not taken either.
  fake.reg.setRaw(platform::kHkeyDynData, "PerfStats\\StatData", "KERNEL\\CPUUsage",
                  platform::kRegBinary, {99, 0});
  // Two bytes are not a DWORD. The sample raises nothing and the 37 stays.
  SampleCpuUsage();
  EXPECT_EQ(CpuUsageFraction(0), 0.37);
}

TEST_F(Win9xSamplerTest, ShutDownStopsTheStatistic) {
  fake.reg.addWin9xStatistic(37);
  InitCpuSampler();
  SampleCpuUsage();
  DoneCpuSampler();
  EXPECT_EQ(fake.reg.reads.back(), read("PerfStats\\StopStat"));
  EXPECT_EQ(fake.reg.openHandles(), 0u);
  // Only once.
  DoneCpuSampler();
  // Start, data and stop make three reads; the second shut-down adds none.
  EXPECT_EQ(fake.reg.reads.size(), 3u);
}

TEST_F(Win9xSamplerTest, ShutDownWithoutStopKeyReportsNothing) {
  fake.reg.setDword(platform::kHkeyDynData, "PerfStats\\StartStat", "KERNEL\\CPUUsage", 0);
  fake.reg.setDword(platform::kHkeyDynData, "PerfStats\\StatData", "KERNEL\\CPUUsage", 5);
  InitCpuSampler();
  SampleCpuUsage();
  // Shut-down has no one to report to, so a missing stop key is passed over, and the data key is
  // closed all the same.
  EXPECT_NO_THROW(DoneCpuSampler());
  EXPECT_EQ(fake.reg.openHandles(), 0u);
}

TEST_F(Win9xSamplerTest, NeverStartedStatisticIsNotStopped) {
  fake.reg.addWin9xStatistic(37);
  InitCpuSampler();
  DoneCpuSampler();
  // InitCpuSampler alone does not start the statistic, so there is nothing to stop.
  EXPECT_TRUE(fake.reg.reads.empty());
}

}  // namespace
