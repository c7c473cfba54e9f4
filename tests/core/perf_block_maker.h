// Hand-built performance data blocks for the sampler's tests: any objects, counters and
// instances, laid out as the system lays them out.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "platform/common/file_time.h"
#include "platform/system.h"

// Builds, byte by byte, the kind of block Windows returns for performance data, so that a reader
// of such blocks can be run on chosen figures. A MadeObject describes one object, and the two free
// functions fill in the usual kinds. PerfBlockMaker::make writes the block header, appends each
// object with its counter definitions and instances, and fills in the total length last. Bytes
// that no put call writes stay zero.
struct MadeObject {
  std::uint32_t titleIndex = 238;
  // Counter i's value lies at 8 + 8 * i in each counter block; the one titled 6 holds the values.
  std::vector<std::uint32_t> counterTitles = {6};
  // One instance is laid out for each value, in this order; an empty list leaves the object with
  // its definitions alone.
  std::vector<std::int64_t> values;
  std::optional<std::int32_t> numInstances;  // values.size() unless given

  // Overrides only the announced count: the instances laid out still follow values, so the two can
  // be made to disagree.
  MadeObject listing(std::int32_t count) const {
    MadeObject copy = *this;
    copy.numInstances = count;
    return copy;
  }
};

inline MadeObject processorObject(std::vector<std::int64_t> values,
                                  std::vector<std::uint32_t> counterTitles = {6}) {
  MadeObject object;
  object.counterTitles = std::move(counterTitles);
  object.values = std::move(values);
  return object;
}

// Keeps the default counter title 6, so only the object's title index tells it from a processor
// object.
inline MadeObject otherObject(std::uint32_t titleIndex, std::vector<std::int64_t> values) {
  MadeObject object;
  object.titleIndex = titleIndex;
  object.values = std::move(values);
  return object;
}

class PerfBlockMaker {
 public:
  static constexpr std::uint32_t kBlockHeader = 88;
  static constexpr std::uint32_t kObjectHeader = 64;
  static constexpr std::uint32_t kCounterDefinition = 40;
  static constexpr std::uint32_t kInstanceHeader = 24;

  // With one object of one counter and one value the block takes 88 + (64 + 40) + (24 + 16) = 232
  // bytes.
  static std::vector<std::uint8_t> make(const std::vector<MadeObject>& objects,
                                        std::int64_t fileTime, std::size_t padTo = 0) {
    std::vector<std::uint8_t> out(kBlockHeader);
    put32(out, 24, kBlockHeader);
    put32(out, 28, static_cast<std::uint32_t>(objects.size()));
    const platform::SystemTime t = platform::common::fileTimeToSystemTime(fileTime);
    const std::uint16_t fields[] = {t.year, t.month,  t.dayOfWeek, t.day,
                                    t.hour, t.minute, t.second,    t.milliseconds};
    for (std::size_t i = 0; i < 8; ++i) put16(out, 36 + 2 * i, fields[i]);
    for (const MadeObject& object : objects) appendObject(out, object);
    // Padding only ever lengthens the block, and it comes before the total length is written, so
    // that length counts the padding too.
    if (out.size() < padTo) out.resize(padTo);
    put32(out, 20, static_cast<std::uint32_t>(out.size()));
    return out;
  }

  // The put functions write the low byte first whatever the host's byte order. They do not grow
  // the vector, so the bytes must exist already.
  static void put16(std::vector<std::uint8_t>& out, std::size_t at, std::uint16_t v) {
    out[at] = static_cast<std::uint8_t>(v);
    out[at + 1] = static_cast<std::uint8_t>(v >> 8);
  }
  static void put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    for (std::size_t i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  }
  static void put64(std::vector<std::uint8_t>& out, std::size_t at, std::uint64_t v) {
    for (std::size_t i = 0; i < 8; ++i) out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  }

 private:
  static void appendObject(std::vector<std::uint8_t>& out, const MadeObject& object) {
    const std::size_t start = out.size();
    const auto counters = static_cast<std::uint32_t>(object.counterTitles.size());
    const std::uint32_t counterBlock = 8 + 8 * counters;
    out.resize(start + kObjectHeader + counters * kCounterDefinition);
    put32(out, start + 4, kObjectHeader + counters * kCounterDefinition);
    put32(out, start + 8, kObjectHeader);
    put32(out, start + 12, object.titleIndex);
    put32(out, start + 32, counters);
    // A negative count keeps its bit pattern: -1 goes out as four bytes of FF.
    put32(out, start + 40,
          static_cast<std::uint32_t>(
              object.numInstances.value_or(static_cast<std::int32_t>(object.values.size()))));
    for (std::uint32_t c = 0; c < counters; ++c) {
      const std::size_t at = start + kObjectHeader + c * kCounterDefinition;
      put32(out, at, kCounterDefinition);
      put32(out, at + 4, object.counterTitles[c]);
      put32(out, at + 32, 8);
      put32(out, at + 36, 8 + 8 * c);
    }
    for (std::int64_t value : object.values) {
      // Positions are kept as offsets because each resize may move the vector's storage.
      const std::size_t at = out.size();
      out.resize(at + kInstanceHeader + counterBlock);
      put32(out, at, kInstanceHeader);
      put32(out, at + kInstanceHeader, counterBlock);
      for (std::uint32_t c = 0; c < counters; ++c) {
        // Other counters hold a figure that would give nonsense if read in place of the idle time.
        const std::uint64_t v = object.counterTitles[c] == 6 ? static_cast<std::uint64_t>(value)
                                                             : 0x7777777777777777ULL;
        put64(out, at + kInstanceHeader + 8 + 8 * c, v);
      }
    }
    // Known only now that the instances are in; a reader steps by it to the next object.
    put32(out, start, static_cast<std::uint32_t>(out.size() - start));
  }
};
