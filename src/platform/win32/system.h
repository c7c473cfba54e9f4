// The system's version, clock conversion, program path and separators; the shell is in shell.h.
#pragma once

#include <string>

#include "platform/system.h"

namespace win32 {

// A locale's separator as the one character of the program's UTF-8 text: itself when ASCII, a
// space for the no-break spaces that group digits, else the fallback.
char separatorFrom(const std::wstring& text, char fallback);

class Win32System : public platform::System {
 public:
  bool osVersion(std::uint32_t& platformId) override;
  bool systemTimeToFileTime(const platform::SystemTime& time, std::int64_t& fileTime) override;
  std::string programPath() override;
  char decimalSeparator() override;
  std::string thousandsSeparator() override;
  void writeDiagnostic(const std::string& line) override;
};

}  // namespace win32
