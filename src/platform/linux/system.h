// The system's version, clock conversion, the program's path and the user's number separators.
#pragma once

#include <optional>
#include <string>

#include "platform/system.h"

namespace linuxqt {

class LinuxSystem : public platform::System {
 public:
  bool osVersion(std::uint32_t& platformId) override;
  bool systemTimeToFileTime(const platform::SystemTime& time, std::int64_t& fileTime) override;
  std::string programPath() override;
  char decimalSeparator() override;
  std::string thousandsSeparator() override;
  void writeDiagnostic(const std::string& line) override;

 private:
  std::optional<std::string> thousandsSeparator_;
};

// One character for a locale's separator text: a multi-byte space becomes a plain space, an
// empty text or another multi-byte character gives the fallback.
char separatorFrom(const char* text, char fallback);

}  // namespace linuxqt
