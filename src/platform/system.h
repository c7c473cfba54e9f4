// The shell, the system's version and clock conversions, and the program's own file. No call here
// throws unless its comment says so.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

// The 16-byte calendar time that heads a performance data block.
struct SystemTime {
  std::uint16_t year = 0;
  std::uint16_t month = 0;
  std::uint16_t dayOfWeek = 0;
  std::uint16_t day = 0;
  std::uint16_t hour = 0;
  std::uint16_t minute = 0;
  std::uint16_t second = 0;
  std::uint16_t milliseconds = 0;
};

constexpr std::uint32_t kPlatformWin32Windows = 1;
constexpr std::uint32_t kPlatformWin32Nt = 2;

class System {
 public:
  virtual ~System() = default;
  // False when the version cannot be had; platformId is 2 on the NT family.
  virtual bool osVersion(std::uint32_t& platformId) = 0;
  // 100-ns units since 1 January 1601 UTC; false for a time that cannot be converted.
  virtual bool systemTimeToFileTime(const SystemTime& time, std::int64_t& fileTime) = 0;
  // The full path of the running program's file. Throws std::runtime_error with the system's
  // reason when it cannot be found.
  virtual std::string programPath() = 0;
  // The user's decimal separator.
  virtual char decimalSeparator() = 0;
  // The user's thousands separator as UTF-8 text: it may be several bytes (U+202F) or empty.
  // Throws std::runtime_error when the system cannot tell it.
  virtual std::string thousandsSeparator() = 0;
  // Writes one line where a developer looks (the standard error stream, the debugger output),
  // for what cannot be shown to the user.
  virtual void writeDiagnostic(const std::string& line) = 0;
};

class Shell {
 public:
  virtual ~Shell() = default;
  // Opens a link with the shell's "open" operation; showCommand is a window-show value. Throws
  // std::runtime_error with the system's reason when the shell cannot open it.
  virtual void openLink(const std::string& target, int showCommand) = 0;
  // Runs with the system's reason when a restart is refused after restartMachine has returned.
  using RestartRefused = std::function<void(const std::string& reason)>;
  // Asks the system to restart with the given flags (0x42: reboot, restart registered programs)
  // and returns once the request is on its way; the system may ask the user to authorise it
  // meanwhile, with the event loop running. Throws std::runtime_error with the system's reason
  // when the request cannot be made or is refused at once; a refusal that comes later runs
  // `refused` once, from the event loop.
  virtual void restartMachine(std::uint32_t flags, std::uint32_t reason,
                              RestartRefused refused) = 0;
};

}  // namespace platform
