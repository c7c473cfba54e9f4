// Field offsets are those of the published little-endian layout; only the fields used are named.
#include "cpu/perf_data_walk.h"

namespace {

// PERF_DATA_BLOCK
constexpr std::size_t kBlockHeaderLength = 24;
constexpr std::size_t kBlockNumObjectTypes = 28;
constexpr std::size_t kBlockSystemTime = 36;
// The time is eight 16-bit fields, so the fields used end at byte 52. The two other block offsets
// lie below that, and one check of this length covers them all.
constexpr std::size_t kBlockFieldsUsed = kBlockSystemTime + 16;
// PERF_OBJECT_TYPE
constexpr std::size_t kObjectTotalByteLength = 0;
constexpr std::size_t kObjectDefinitionLength = 4;
constexpr std::size_t kObjectHeaderLength = 8;
constexpr std::size_t kObjectNameTitleIndex = 12;
constexpr std::size_t kObjectNumCounters = 32;
constexpr std::size_t kObjectNumInstances = 40;
// Ends at byte 44, past the highest object field read here, so one check of this length makes each
// named object field readable.
constexpr std::size_t kObjectFieldsUsed = kObjectNumInstances + 4;
// PERF_COUNTER_DEFINITION
constexpr std::size_t kCounterByteLength = 0;
constexpr std::size_t kCounterNameTitleIndex = 4;
constexpr std::size_t kCounterOffset = 36;
constexpr std::size_t kCounterFieldsUsed = kCounterOffset + 4;
// PERF_INSTANCE_DEFINITION and PERF_COUNTER_BLOCK both start with their ByteLength.
constexpr std::size_t kLengthField = 4;
constexpr std::size_t kValueSize = 8;

// Subtracting instead of adding offset and length keeps a huge length from wrapping round to a
// small sum. The first test must come first, or size minus offset would itself wrap. In a block of
// 100 bytes, offset 96 with length 4 fits and offset 97 does not.
bool fits(PerfBytes block, std::size_t offset, std::size_t length) {
  return offset <= block.size() && length <= block.size() - offset;
}

// Goes from the last byte down to the first, so the bytes 34 12 (hex) give 0x1234 on any host. It
// checks no bounds: callers must have passed the range through fits.
std::uint64_t readLittleEndian(PerfBytes block, std::size_t offset, std::size_t length) {
  std::uint64_t value = 0;
  for (std::size_t i = length; i-- > 0;) value = value << 8 | block[offset + i];
  return value;
}

std::uint32_t read32(PerfBytes block, std::size_t offset) {
  return static_cast<std::uint32_t>(readLittleEndian(block, offset, 4));
}

std::uint16_t read16(PerfBytes block, std::size_t offset) {
  return static_cast<std::uint16_t>(readLittleEndian(block, offset, 2));
}

// Where each instance's counter block lies; false when one is not within the block.
template <typename Visit>
bool walkInstances(PerfBytes block, const PerfObject& object, std::size_t count, Visit visit) {
  // Instances follow all the counter definitions. This read is unchecked and relies on an object
  // that findPerfObject returned for the same block.
  std::size_t instance = object.offset + read32(block, object.offset + kObjectDefinitionLength);
  for (std::size_t i = 0; i < count; ++i) {
    if (!fits(block, instance, kLengthField)) return false;
    const std::size_t counterBlock = instance + read32(block, instance);
    if (!fits(block, counterBlock, kLengthField)) return false;
    if (!visit(i, counterBlock)) return false;
    // The chain alternates: an instance's length leads to its counter block, whose length leads to
    // the next instance. Zero lengths cannot hang the walk, since count bounds it.
    instance = counterBlock + read32(block, counterBlock);
  }
  return true;
}

}  // namespace

// A returned object has its fixed fields inside the block; findPerfCounter and the instance walk
// read them without checking again.
std::optional<PerfObject> findPerfObject(PerfBytes block, std::uint32_t titleIndex) {
  if (!fits(block, 0, kBlockFieldsUsed)) return std::nullopt;
  const std::uint32_t objectCount = read32(block, kBlockNumObjectTypes);
  std::size_t object = read32(block, kBlockHeaderLength);
  for (std::uint32_t n = 0; n < objectCount; ++n) {
    if (!fits(block, object, kObjectFieldsUsed)) return std::nullopt;
    if (read32(block, object + kObjectNameTitleIndex) == titleIndex) {
      const auto listed = static_cast<std::int32_t>(read32(block, object + kObjectNumInstances));
      // An object without instances lists -1, which becomes 0 here.
      const std::int32_t count = listed < 0 ? 0 : listed;
      // Each instance holds at least its 8-byte value, so a longer list cannot be the block's.
      if (static_cast<std::size_t>(count) > (block.size() - object) / kValueSize) {
        // With 1000 bytes left from the object's start, at most 125 instances are accepted. This
        // also bounds the arrays the sampler sizes from the count.
        return std::nullopt;
      }
      return PerfObject{object, count};
    }
    const std::uint32_t step = read32(block, object + kObjectTotalByteLength);
    // A zero step would examine the same object again and again.
    if (step == 0) return std::nullopt;
    object += step;
  }
  return std::nullopt;
}

std::optional<std::uint32_t> findPerfCounter(PerfBytes block, const PerfObject& object,
                                             std::uint32_t titleIndex) {
  const std::uint32_t counterCount = read32(block, object.offset + kObjectNumCounters);
  std::size_t counter = object.offset + read32(block, object.offset + kObjectHeaderLength);
  for (std::uint32_t n = 0; n < counterCount; ++n) {
    if (!fits(block, counter, kCounterFieldsUsed)) return std::nullopt;
    if (read32(block, counter + kCounterNameTitleIndex) == titleIndex) {
      // Relative to each instance's counter block and not yet checked; readPerfCounterValues tests
      // it for every instance.
      return read32(block, counter + kCounterOffset);
    }
    const std::uint32_t step = read32(block, counter + kCounterByteLength);
    if (step == 0) return std::nullopt;
    counter += step;
  }
  return std::nullopt;
}

bool readPerfCounterValues(PerfBytes block, const PerfObject& object, std::uint32_t counterOffset,
                           std::span<std::int64_t> values) {
  // The caller's span sets how many instances are read. Extra instances are ignored, but fewer
  // than the span holds is a failure.
  if (static_cast<std::size_t>(object.instanceCount) < values.size()) return false;
  // Every value is checked first, so that a block cut short changes none of them.
  const bool reachable = walkInstances(
      block, object, values.size(),
      [&](std::size_t, std::size_t at) { return fits(block, at + counterOffset, kValueSize); });
  if (!reachable) return false;
  return walkInstances(block, object, values.size(), [&](std::size_t i, std::size_t at) {
    values[i] = static_cast<std::int64_t>(readLittleEndian(block, at + counterOffset, kValueSize));
    return true;
  });
}

platform::SystemTime perfBlockSystemTime(PerfBytes block) {
  platform::SystemTime time;
  // A block too short gives the default-constructed time, not an error.
  if (!fits(block, 0, kBlockFieldsUsed)) return time;
  time.year = read16(block, kBlockSystemTime);
  time.month = read16(block, kBlockSystemTime + 2);
  // The day of the week sits between month and day in this layout.
  time.dayOfWeek = read16(block, kBlockSystemTime + 4);
  time.day = read16(block, kBlockSystemTime + 6);
  time.hour = read16(block, kBlockSystemTime + 8);
  time.minute = read16(block, kBlockSystemTime + 10);
  time.second = read16(block, kBlockSystemTime + 12);
  time.milliseconds = read16(block, kBlockSystemTime + 14);
  return time;
}
