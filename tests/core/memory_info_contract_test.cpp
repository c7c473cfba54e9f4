// The fake memory status held to the memory status contract, and told to fail.
#include "contract/memory_info_contract.h"

#include <stdexcept>

#include "platform/fake/memory_info.h"

namespace contract {

class FakeMemoryBackend {
 public:
  platform::MemoryInfo& memory() { return memory_; }

 private:
  fake::FakeMemoryInfo memory_;
};

INSTANTIATE_TYPED_TEST_SUITE_P(FakeContract, MemoryInfoContract, FakeMemoryBackend);

class ScriptedFakeMemoryBackend {
 public:
  // A status set by a test keeps the load in step with the figures.
  ScriptedFakeMemoryBackend() { memory_.set(3000 * 1048576ull, 1000 * 1048576ull); }
  platform::MemoryInfo& memory() { return memory_; }

 private:
  fake::FakeMemoryInfo memory_;
};

INSTANTIATE_TYPED_TEST_SUITE_P(FakeScriptedContract, MemoryInfoContract, ScriptedFakeMemoryBackend);

}  // namespace contract
