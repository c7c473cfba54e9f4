// The walk over a performance data block held in bytes: the object, its counter and the values of
// its instances. Every offset and length is checked against the bytes given before it is followed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/system.h"

constexpr std::uint32_t kProcessorObjectTitleIndex = 238;
constexpr std::uint32_t kProcessorTimeCounterTitleIndex = 6;

using PerfBytes = std::span<const std::uint8_t>;

struct PerfObject {
  std::size_t offset = 0;          // from the start of the block
  std::int32_t instanceCount = 0;  // 0 for an object without instances (NumInstances -1)
};

// The first of the block's NumObjectTypes objects with this title index, reached by the chain of
// TotalByteLength steps. An object whose header or listed instances cannot lie within the block
// ends the search.
std::optional<PerfObject> findPerfObject(PerfBytes block, std::uint32_t titleIndex);

// The CounterOffset of the object's first counter definition with this title index.
std::optional<std::uint32_t> findPerfCounter(PerfBytes block, const PerfObject& object,
                                             std::uint32_t titleIndex);

// The counter's 64-bit value in each of the first values.size() instances, in their order. Writes
// nothing and answers false when the object lists fewer instances or an instance lies outside.
bool readPerfCounterValues(PerfBytes block, const PerfObject& object, std::uint32_t counterOffset,
                           std::span<std::int64_t> values);

// The block's SystemTime; all zero for a block too short to hold it.
platform::SystemTime perfBlockSystemTime(PerfBytes block);
