// Fake shell: links and restart requests recorded, each able to fail; a restart's later refusal
// is the test's to give.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/fake/failure.h"
#include "platform/system.h"

namespace fake {

class FakeShell : public platform::Shell {
 public:
  struct Link {
    std::string target;
    int showCommand;
  };
  // Each request is recorded, a failed one too.
  void openLink(const std::string& target, int showCommand) override {
    links.push_back({target, showCommand});
    openLinkFailure.check();
  }
  struct Restart {
    std::uint32_t flags;
    std::uint32_t reason;
  };
  // Each request is recorded, one refused at once (restartFailure) too; a later refusal is up to
  // the test (refuseRestart).
  void restartMachine(std::uint32_t flags, std::uint32_t reason, RestartRefused refused) override;
  // Answers the last request with a refusal, as a system does once the user has been asked.
  void refuseRestart(const std::string& reason);

  std::vector<Link> links;
  std::vector<Restart> restarts;
  Failure openLinkFailure;
  Failure restartFailure;

 private:
  RestartRefused pendingRestart_;
};

}  // namespace fake
