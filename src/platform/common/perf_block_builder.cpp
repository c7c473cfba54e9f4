// Lays the block out as the system does on 64-bit Windows: PERF_DATA_BLOCK, one PERF_OBJECT_TYPE,
// one PERF_COUNTER_DEFINITION, then per instance a PERF_INSTANCE_DEFINITION with its UTF-16 name
// and a PERF_COUNTER_BLOCK holding the 8-byte value.
#include "platform/common/perf_block_builder.h"

#include <cstring>

#include "platform/common/file_time.h"
#include "platform/registry.h"

namespace platform::common {

namespace {

// Answers a registry query for processor idle times with one self-contained binary block. The
// query function computes the exact size, refuses a buffer that is too small, and otherwise has
// the block written in a single forward pass. The size function and the writer share the constants
// below, so a changed record length moves both together. All numbers go out through a small writer
// that fixes the byte order.
constexpr std::uint32_t kBlockBytes = 88;
constexpr std::uint32_t kObjectBytes = 64;
constexpr std::uint32_t kCounterDefinitionBytes = 40;
constexpr std::uint32_t kInstanceHeaderBytes = 24;
constexpr std::uint32_t kNameBytes = 16;  // "_Total" and up to 7 digits, with the null, padded
// With the 16-byte counter block an instance takes 56 bytes, a multiple of 8, so every 64-bit
// value stays 8-aligned within the block.
constexpr std::uint32_t kInstanceBytes = kInstanceHeaderBytes + kNameBytes;
constexpr std::uint32_t kCounterBlockBytes = 16;  // ByteLength, padding, the value
constexpr std::uint32_t kValueOffset = 8;
constexpr std::uint32_t kProcessorTitleIndex = 238;
constexpr std::uint32_t kIdleTimeTitleIndex = 6;
constexpr std::uint32_t kTimerInverse100ns = 0x21450500;  // PERF_100NSEC_TIMER_INV
constexpr std::uint32_t kDetailNovice = 100;
// The file time itself serves as PerfTime, and it counts 100-ns ticks, hence ten million a second.
constexpr std::int64_t kTicksPerSecond = 10'000'000;
constexpr long kErrorInvalidParameter = 87;

// Stores integers low byte first whatever the host's own order. Offsets are not checked against
// the span, so the caller must size it beforehand.
class Writer {
 public:
  explicit Writer(std::span<std::uint8_t> out) : out_(out) {}
  void put16(std::size_t at, std::uint16_t v) { put(at, v, 2); }
  void put32(std::size_t at, std::uint32_t v) { put(at, v, 4); }
  void put64(std::size_t at, std::uint64_t v) { put(at, v, 8); }

 private:
  void put(std::size_t at, std::uint64_t v, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) out_[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  }
  std::span<std::uint8_t> out_;
};

// Writes the instance's UTF-16 name and gives its length in bytes with the null.
std::uint32_t writeName(Writer& w, std::size_t at, std::size_t index, bool total) {
  char name[kNameBytes / 2] = {};
  std::size_t chars = 0;
  if (total) {
    std::memcpy(name, "_Total", 6);
    chars = 6;
  } else {
    char digits[kNameBytes / 2] = {};
    do {
      digits[chars++] = static_cast<char>('0' + index % 10);
      // The do loop gives index 0 its "0". Stopping at 7 digits leaves the eighth character as the
      // null.
      index /= 10;
    } while (index != 0 && chars < sizeof digits - 1);
    // Digits were collected lowest first: index 12 gave '2', '1' and is turned round to "12", for
    // a returned length of 6 bytes.
    for (std::size_t i = 0; i < chars; ++i) name[i] = digits[chars - 1 - i];
  }
  for (std::size_t i = 0; i < sizeof name; ++i) {
    w.put16(at + 2 * i, static_cast<std::uint8_t>(name[i]));
  }
  return static_cast<std::uint32_t>((chars + 1) * 2);
}

}  // namespace

// Four processors and the total make 5 instances: 88 + 64 + 40 + 5 * 56 = 472 bytes.
std::size_t processorBlockSize(std::size_t instanceCount) {
  return kBlockBytes + kObjectBytes + kCounterDefinitionBytes +
         instanceCount * (kInstanceBytes + kCounterBlockBytes);
}

// Needs room for processorBlockSize(idle.size()) bytes. The last entry of idle is the total; the
// ones before it are the processors in order.
void writeProcessorBlock(std::span<std::uint8_t> out, std::span<const std::int64_t> idle,
                         std::int64_t fileTime) {
  const auto total = static_cast<std::uint32_t>(processorBlockSize(idle.size()));
  // Fields not written below, such as the parent links and the help titles, rely on this to read
  // as zero.
  std::memset(out.data(), 0, total);
  Writer w(out);

  const char16_t signature[] = u"PERF";
  for (std::size_t i = 0; i < 4; ++i) w.put16(2 * i, signature[i]);
  w.put32(8, 1);   // LittleEndian
  w.put32(12, 1);  // Version
  w.put32(16, 1);  // Revision
  w.put32(20, total);
  w.put32(24, kBlockBytes);
  w.put32(28, 1);                     // NumObjectTypes
  w.put32(32, kProcessorTitleIndex);  // DefaultObject
  const SystemTime time = fileTimeToSystemTime(fileTime);
  // The order is that of SYSTEMTIME, with the day of the week between month and day. The eight
  // fields end at 52, and the next 64-bit field starts at 56.
  const std::uint16_t fields[] = {time.year, time.month,  time.dayOfWeek, time.day,
                                  time.hour, time.minute, time.second,    time.milliseconds};
  for (std::size_t i = 0; i < 8; ++i) w.put16(36 + 2 * i, fields[i]);
  w.put64(56, static_cast<std::uint64_t>(fileTime));  // PerfTime
  w.put64(64, kTicksPerSecond);                       // PerfFreq
  w.put64(72, static_cast<std::uint64_t>(fileTime));  // PerfTime100nSec

  const std::size_t object = kBlockBytes;
  // Three lengths measured from the object's start: to the end of its data, to its first instance
  // (104) and to its first counter definition (64).
  w.put32(object + 0, total - kBlockBytes);
  w.put32(object + 4, kObjectBytes + kCounterDefinitionBytes);
  w.put32(object + 8, kObjectBytes);
  w.put32(object + 12, kProcessorTitleIndex);
  w.put32(object + 28, kDetailNovice);
  w.put32(object + 32, 1);  // NumCounters
  w.put32(object + 40, static_cast<std::uint32_t>(idle.size()));
  w.put64(object + 48, static_cast<std::uint64_t>(fileTime));
  w.put64(object + 56, kTicksPerSecond);

  const std::size_t counter = object + kObjectBytes;
  w.put32(counter + 0, kCounterDefinitionBytes);
  w.put32(counter + 4, kIdleTimeTitleIndex);
  w.put32(counter + 24, kDetailNovice);
  w.put32(counter + 28, kTimerInverse100ns);
  w.put32(counter + 32, 8);  // CounterSize
  // Counted from the start of each instance's counter block, not from the object, so one
  // definition serves all instances.
  w.put32(counter + 36, kValueOffset);

  std::size_t instance = counter + kCounterDefinitionBytes;
  for (std::size_t i = 0; i < idle.size(); ++i) {
    // A list of one entry therefore yields just "_Total".
    const bool isTotal = i + 1 == idle.size();
    w.put32(instance + 0, kInstanceBytes);
    w.put32(instance + 12, 0xFFFFFFFF);  // PERF_NO_UNIQUE_ID
    w.put32(instance + 16, kInstanceHeaderBytes);
    // The length covers the null but not the padding: 14 for "_Total", though the name field takes
    // 16 bytes.
    w.put32(instance + 20, writeName(w, instance + kInstanceHeaderBytes, i, isTotal));
    const std::size_t counterBlock = instance + kInstanceBytes;
    w.put32(counterBlock, kCounterBlockBytes);
    w.put64(counterBlock + kValueOffset, static_cast<std::uint64_t>(idle[i]));
    instance = counterBlock + kCounterBlockBytes;
  }
}

long answerProcessorQuery(std::span<const std::int64_t> idle, std::int64_t fileTime,
                          std::uint32_t* type, std::uint8_t* data, std::uint32_t* size) {
  if (size == nullptr) return kErrorInvalidParameter;
  if (type != nullptr) *type = kRegBinary;
  const std::size_t needed = processorBlockSize(idle.size());
  // The needed size is not reported: the caller gets 0 and has to retry with a larger buffer of
  // its own choosing. Nothing is written to data in this case, but type is already set.
  if (data == nullptr || *size < needed) {
    *size = 0;
    return kErrorMoreData;
  }
  writeProcessorBlock(std::span<std::uint8_t>(data, needed), idle, fileTime);
  *size = static_cast<std::uint32_t>(needed);
  return kErrorSuccess;
}

}  // namespace platform::common
