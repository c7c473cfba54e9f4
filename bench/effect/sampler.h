// Samples the group and the other process every 10 ms on a thread of its own, while a pass runs
// on the main thread.
#pragma once

#include <chrono>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "memory_group.h"
#include "other_process.h"
#include "sample.h"

namespace effect {

class Sampler {
 public:
  Sampler(const MemoryGroup& group, const OtherProcess& other, std::chrono::milliseconds period);
  // Stops sampling; the samples are then complete. Throws what stopped the sampling early.
  std::vector<Sample> finish();

 private:
  void run(std::stop_token stop);

  const MemoryGroup& group_;
  const OtherProcess& other_;
  std::chrono::milliseconds period_;
  std::mutex samplesLock_;
  std::vector<Sample> samples_;
  std::exception_ptr failure_;
  std::jthread thread_;
};

}  // namespace effect
