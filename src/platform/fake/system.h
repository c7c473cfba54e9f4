// Fake system: a scripted version, program path and separators; no shell (see shell.h).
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

}  // namespace fake
