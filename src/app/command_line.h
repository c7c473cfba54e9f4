// The program's command line: what to do, read before the window toolkit exists. Arguments
// with one dash, and the words after them, belong to the toolkit (Qt's -platform, -display,
// -session) and are handed to it as they are. So are the toolkit's own options spelled with two
// dashes, which it reads the same way (Qt's --platform); every other argument with two dashes is
// ours, so that a misspelt option of ours is refused before any display or lock is touched.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tavorix {

enum class RunMode {
  Program,   // no option: the tray program, one copy per session
  Optimize,  // --optimize[=MB]: one pass, no window
  Status,    // --status: the memory and CPU lines, no window
  Help,      // --help
  Version,   // --version
};

struct CommandLine {
  RunMode mode = RunMode::Program;
  // --optimize's amount as typed; none means the stored one.
  std::optional<std::int32_t> amountMB;
  std::vector<std::string> toolkitArguments;
};

// A command line the program does not take; its text is one line naming --help.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The process's exit statuses.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

// The largest amount whose blocks of A x 16 bytes still have a signed 32-bit size.
inline constexpr std::int32_t kLargestAmountMB = 134217727;

// arguments are those after the program's name; toolkitOptions the toolkit's options it also
// takes with two dashes, as Launcher::toolkitOptions names them (none: every argument with two
// dashes is ours). Throws UsageError for an unknown option, an option given twice or with
// another, a bad amount, a toolkit option with a value it does not read after '=', or a toolkit
// argument beside an option that opens no window.
CommandLine parseCommandLine(const std::vector<std::string>& arguments,
                             const std::vector<std::string>& toolkitOptions = {});

// What --help and --version print, line by line.
std::vector<std::string> helpLines();
std::string versionLine();

}  // namespace tavorix
