// HKEY_PERFORMANCE_DATA for the Linux registry: a Processor block built from /proc/stat.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace linuxqt {

// The idle time (idle plus iowait), in 100-ns units, of each "cpuN" line in the text's order and
// then of the "cpu" line; and the sample's time stamp, the first "cpuN" line's time in all (the
// sum of its fields) in the same units, so that the first processor's idle time never grows
// faster than the time it is measured against, as a wall clock read apart from the file lets it.
// ticksPerSecond is USER_HZ. False for a text without them or with a bad figure.
bool parseProcStat(std::string_view procStat, long ticksPerSecond, std::vector<std::int64_t>& idle,
                   std::int64_t& sampleTime);

// Answers a performance data query from a /proc/stat text: the block, stamped as parseProcStat
// says, or kErrorMoreData with a size of 0 when it does not fit, or kErrorFileNotFound for a text
// without processors.
long answerFromProcStat(std::string_view procStat, long ticksPerSecond, std::uint32_t* type,
                        std::uint8_t* data, std::uint32_t* size);

// The registry's queryValue(HKEY_PERFORMANCE_DATA, name, ...): the machine's /proc/stat now. The
// block holds the Processor object alone, whatever object the name asks for. Reuses its buffers,
// so it allocates only while they grow.
long queryPerformanceData(const std::string& name, std::uint32_t* type, std::uint8_t* data,
                          std::uint32_t* size);

}  // namespace linuxqt
