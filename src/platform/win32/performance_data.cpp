// Performance data through RegQueryValueExA; where the system's block has no Processor object
// (Wine's has no objects at all) the block is built from NtQuerySystemInformation's per-processor
// idle times instead, so that the load is a real one there too. No other object is built.
#include "platform/win32/performance_data.h"

#include <windows.h>

#include <cstring>
#include <vector>

#include "platform/common/perf_block_builder.h"

namespace win32 {

namespace {

constexpr std::uint32_t kProcessorTitleIndex = 238;
constexpr ULONG kSystemProcessorPerformanceInformation = 8;

// One entry of the system's per-processor times, in 100-ns units; our own declaration of the
// layout ntdll fills.
struct ProcessorTimes {
  std::int64_t idleTime;
  std::int64_t kernelTime;
  std::int64_t userTime;
  std::int64_t dpcTime;
  std::int64_t interruptTime;
  std::uint32_t interruptCount;
};
static_assert(sizeof(ProcessorTimes) == 48);

using QuerySystemInformation = LONG(WINAPI*)(ULONG infoClass, void* info, ULONG length,
                                             ULONG* returned);

QuerySystemInformation querySystemInformation() {
  static const QuerySystemInformation query = [] {
    const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    if (ntdll == nullptr) return QuerySystemInformation{};
    // Through void(*)() so that the compiler takes the cast to the real signature as meant.
    return reinterpret_cast<QuerySystemInformation>(
        reinterpret_cast<void (*)()>(GetProcAddress(ntdll, "NtQuerySystemInformation")));
  }();
  return query;
}

std::uint32_t read32(const std::uint8_t* block, std::size_t at) {
  std::uint32_t value = 0;
  std::memcpy(&value, block + at, 4);
  return value;
}

// Whether the block's chain of objects, within its size, reaches one with this title index.
bool holdsObject(const std::uint8_t* block, std::uint32_t size, std::uint32_t titleIndex) {
  if (size < 52) return false;
  const std::uint32_t count = read32(block, 28);
  std::size_t object = read32(block, 24);
  for (std::uint32_t n = 0; n < count && object <= size && size - object >= 16; ++n) {
    if (read32(block, object + 12) == titleIndex) return true;
    const std::uint32_t step = read32(block, object);
    if (step == 0) return false;
    object += step;
  }
  return false;
}

// Each processor's idle time, then their sum; false when the system gives none.
bool processorIdleTimes(std::vector<std::int64_t>& idle) {
  const QuerySystemInformation query = querySystemInformation();
  if (query == nullptr) return false;
  SYSTEM_INFO info{};
  GetSystemInfo(&info);
  static std::vector<ProcessorTimes> times;
  times.resize(info.dwNumberOfProcessors == 0 ? 1 : info.dwNumberOfProcessors);
  ULONG returned = 0;
  if (query(kSystemProcessorPerformanceInformation, times.data(),
            static_cast<ULONG>(times.size() * sizeof(ProcessorTimes)), &returned) != 0) {
    return false;
  }
  const std::size_t count = returned / sizeof(ProcessorTimes);
  if (count == 0 || count > times.size()) return false;
  idle.clear();
  std::int64_t total = 0;
  for (std::size_t i = 0; i < count; ++i) {
    idle.push_back(times[i].idleTime);
    total += times[i].idleTime;
  }
  idle.push_back(total);
  return true;
}

std::int64_t fileTimeNow() {
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(now.dwHighDateTime) << 32 |
                                   now.dwLowDateTime);
}

}  // namespace

long queryPerformanceData(const std::string& name, std::uint32_t* type, std::uint8_t* data,
                          std::uint32_t* size) {
  if (size == nullptr) return ERROR_INVALID_PARAMETER;
  const std::uint32_t offered = *size;
  DWORD valueType = 0;
  DWORD length = offered;
  const LONG answer =
      RegQueryValueExA(HKEY_PERFORMANCE_DATA, name.c_str(), nullptr, &valueType, data, &length);
  if (answer != ERROR_SUCCESS || data == nullptr || length > offered ||
      holdsObject(data, length, kProcessorTitleIndex)) {
    if (type != nullptr) *type = valueType;
    *size = length;
    return answer;
  }
  static std::vector<std::int64_t> idle;
  if (!processorIdleTimes(idle)) {
    if (type != nullptr) *type = valueType;
    *size = length;
    return answer;
  }
  *size = offered;
  return platform::common::answerProcessorQuery(idle, fileTimeNow(), type, data, size);
}

}  // namespace win32
