// Fake system and shell: the calendar conversion in plain arithmetic, restart requests recorded.
#include "platform/fake/system.h"

#include <stdexcept>

#include "platform/common/file_time.h"

namespace fake {

bool FakeSystem::systemTimeToFileTime(const platform::SystemTime& time, std::int64_t& fileTime) {
  return platform::common::systemTimeToFileTime(time, fileTime);
}

void FakeShell::restartMachine(std::uint32_t flags, std::uint32_t reason, RestartRefused refused) {
  restarts.push_back({flags, reason});
  restartFailure.check();
  pendingRestart_ = std::move(refused);
}

void FakeShell::refuseRestart(const std::string& reason) {
  if (!pendingRestart_) throw std::logic_error("fake shell: no restart is waiting for an answer");
  // Answered once: a second answer to the same request would be a fault of the backend.
  RestartRefused refused = std::move(pendingRestart_);
  pendingRestart_ = nullptr;
  refused(reason);
}

}  // namespace fake
