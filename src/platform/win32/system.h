// The system's version, clock conversion, program path and separators; the shell's open and
// restart.
#pragma once

#include "platform/system.h"

namespace win32 {

class Win32System : public platform::System {
 public:
  bool osVersion(std::uint32_t& platformId) override;
  bool systemTimeToFileTime(const platform::SystemTime& time, std::int64_t& fileTime) override;
  std::string programPath() override;
  char decimalSeparator() override;
  char thousandsSeparator() override;
};

class Win32Shell : public platform::Shell {
 public:
  void openLink(const std::string& target, int showCommand) override;
  void restartMachine(std::uint32_t flags, std::uint32_t reason) override;
};

}  // namespace win32
