#include "sampler.h"

#include <algorithm>

namespace effect {

Sampler::Sampler(const MemoryGroup& group, const OtherProcess& other,
                 std::chrono::milliseconds period)
    : group_(group),
      other_(other),
      period_(period),
      thread_([this](std::stop_token stop) { run(stop); }) {}

std::vector<Sample> Sampler::finish() {
  thread_.request_stop();
  thread_.join();
  std::lock_guard lock(samplesLock_);
  if (failure_) std::rethrow_exception(failure_);
  return samples_;
}

void Sampler::run(std::stop_token stop) try {
  auto next = std::chrono::steady_clock::now();
  while (!stop.stop_requested()) {
    const std::uint64_t usage = group_.usageBytes();
    const Sample sample{std::chrono::steady_clock::now(),
                        group_.limitBytes() - std::min(usage, group_.limitBytes()),
                        group_.cacheBytes(),
                        other_.residentBytes(),
                        other_.swappedBytes(),
                        other_.majorFaults()};
    {
      std::lock_guard lock(samplesLock_);
      samples_.push_back(sample);
    }
    // Fixed instants, so that a slow read does not stretch the period.
    next += period_;
    std::this_thread::sleep_until(next);
  }
} catch (...) {
  std::lock_guard lock(samplesLock_);
  failure_ = std::current_exception();
}

}  // namespace effect
