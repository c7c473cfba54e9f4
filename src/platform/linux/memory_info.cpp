// Memory status from /proc/meminfo; the process's virtual address space figures are left at 0.
#include "platform/linux/memory_info.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>

namespace linuxqt {

namespace {

// Turns the text of /proc/meminfo into a MemoryStatus in bytes. memoryStatus reads the text anew
// on each call, parseMeminfo picks out four fields by exact name and bytesOf converts each figure.
// The checks on the figures come before the arithmetic, which relies on them. Any failure throws
// std::runtime_error naming the source.
constexpr std::string_view kSource = "/proc/meminfo";

[[noreturn]] void fail(std::string_view field, const std::string& problem) {
  throw std::runtime_error(std::string(kSource) + ": " + std::string(field) + " " + problem);
}

// "   12345 kB" to a byte count.
std::uint64_t bytesOf(std::string_view field, std::string_view rest) {
  const auto first = rest.find_first_not_of(' ');
  if (first == std::string_view::npos) fail(field, "has no value");
  rest.remove_prefix(first);
  std::uint64_t kib = 0;
  const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), kib);
  // A minus sign is no digit for an unsigned target, and a figure beyond 64 bits sets error, so
  // both end here.
  if (error != std::errc{} || end == rest.data()) fail(field, "is not a number");
  // What follows the digits must be exactly " kB"; a trailing space or another unit is refused.
  if (std::string_view(end, static_cast<std::size_t>(rest.data() + rest.size() - end)) != " kB") {
    fail(field, "is not in kB");
  }
  if (kib > std::numeric_limits<std::uint64_t>::max() / 1024) fail(field, "is too large");
  return kib * 1024;
}

enum Field { kMemTotal, kMemAvailable, kMemFree, kBuffers, kCached, kSwapTotal, kSwapFree, kCount };
constexpr std::string_view kNames[kCount] = {"MemTotal", "MemAvailable", "MemFree", "Buffers",
                                             "Cached",   "SwapTotal",    "SwapFree"};
using Fields = std::optional<std::uint64_t>[kCount];

// MemAvailable, or where the kernel has none (before 3.14, and in some containers) the estimate
// that the tools of those kernels gave: free memory plus the buffers and the page cache, which
// the kernel gives up before it swaps.
std::uint64_t availableOf(const Fields& found) {
  if (found[kMemAvailable]) return *found[kMemAvailable];
  std::uint64_t estimate = 0;
  for (const int part : {kMemFree, kBuffers, kCached}) {
    if (!found[part]) {
      fail(kNames[kMemAvailable], "is missing, and so is " + std::string(kNames[part]));
    }
    if (*found[part] > std::numeric_limits<std::uint64_t>::max() - estimate) {
      fail(kNames[part], "is too large");
    }
    estimate += *found[part];
  }
  return estimate;
}

}  // namespace

platform::MemoryStatus parseMeminfo(std::string_view text) {
  Fields found;
  while (!text.empty()) {
    const auto newline = text.find('\n');
    std::string_view line = text.substr(0, newline);
    text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
    const auto colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    const std::string_view name = line.substr(0, colon);
    for (int field = 0; field < kCount; ++field) {
      if (name != kNames[field]) continue;
      if (found[field]) fail(name, "appears twice");
      found[field] = bytesOf(name, line.substr(colon + 1));
    }
  }
  if (!found[kMemTotal]) fail(kNames[kMemTotal], "is missing");
  platform::MemoryStatus status;
  status.totalPhys = *found[kMemTotal];
  status.availPhys = availableOf(found);
  const std::uint64_t swapTotal = found[kSwapTotal].value_or(0);
  const std::uint64_t swapFree = found[kSwapFree].value_or(0);
  if (status.totalPhys == 0) fail("MemTotal", "is 0");
  if (status.availPhys > status.totalPhys) {
    fail(found[kMemAvailable] ? "MemAvailable" : "MemFree + Buffers + Cached", "exceeds MemTotal");
  }
  if (swapFree > swapTotal) fail("SwapFree", "exceeds SwapTotal");
  if (swapTotal > std::numeric_limits<std::uint64_t>::max() - status.totalPhys) {
    fail("SwapTotal", "is too large");
  }
  const std::uint64_t used = status.totalPhys - status.availPhys;
  // Rounded to the nearest percent without overflowing for any 64-bit count.
  status.memoryLoad = static_cast<std::uint32_t>(
      (static_cast<long double>(used) * 100 / static_cast<long double>(status.totalPhys)) + 0.5L);
  status.totalPageFile = status.totalPhys + swapTotal;
  status.availPageFile = status.availPhys + swapFree;
  return status;
}

platform::MemoryStatus LinuxMemoryInfo::memoryStatus() {
  // An empty text counts as a failed read, not as a missing MemTotal.
  if (!file_.read(text_) || text_.empty()) {
    throw std::runtime_error("cannot read " + file_.path());
  }
  return parseMeminfo(text_);
}

}  // namespace linuxqt
