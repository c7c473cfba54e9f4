// Fake shell: restart requests recorded and answered as the test says.
#include "platform/fake/shell.h"

#include <stdexcept>
#include <utility>

namespace fake {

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
