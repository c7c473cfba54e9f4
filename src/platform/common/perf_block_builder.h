// A performance data block with one Processor object (title index 238) whose counter of title
// index 6 holds each instance's idle time, for the backends whose system gives no such block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace platform::common {

// Bytes the block takes for this many instances, "_Total" included.
std::size_t processorBlockSize(std::size_t instanceCount);

// Writes the block into out (at least processorBlockSize bytes). idle holds the idle time, in
// 100-ns units, of each processor in order and then of all of them; the instances are named
// "0", "1", ... and the last "_Total". fileTime is the sample's UTC time since 1601.
void writeProcessorBlock(std::span<std::uint8_t> out, std::span<const std::int64_t> idle,
                         std::int64_t fileTime);

// Answers a query of HKEY_PERFORMANCE_DATA with that block the way the system does: the block and
// its size, or kErrorMoreData and a size of 0 when data is null or size too small.
long answerProcessorQuery(std::span<const std::int64_t> idle, std::int64_t fileTime,
                          std::uint32_t* type, std::uint8_t* data, std::uint32_t* size);

}  // namespace platform::common
