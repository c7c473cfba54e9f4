// Fake system and shell: a scripted version and program path, recorded shell requests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/fake/failure.h"
#include "platform/system.h"

namespace fake {

class FakeSystem : public platform::System {
 public:
  bool osVersion(std::uint32_t& id) override {
    if (!versionAvailable) return false;
    id = platformId;
    return true;
  }
  bool systemTimeToFileTime(const platform::SystemTime& time, std::int64_t& fileTime) override;
  std::string programPath() override {
    programPathFailure.check();
    return path;
  }
  char decimalSeparator() override { return decimal; }
  std::string thousandsSeparator() override { return thousands; }
  void writeDiagnostic(const std::string& line) override { diagnostics.push_back(line); }

  bool versionAvailable = true;
  std::uint32_t platformId = platform::kPlatformWin32Nt;
  std::string path = "C:\\Program Files\\Tavorix\\Tavorix.exe";
  char decimal = ',';
  std::string thousands = " ";
  std::vector<std::string> diagnostics;
  Failure programPathFailure;
};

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
