// Reading the command line: our options by name, the toolkit's left as they are.
#include "app/command_line.h"

#include <cstddef>

namespace tavorix {

namespace {

struct Option {
  const char* name;
  RunMode mode;
  bool takesAmount;
};

constexpr Option kOptions[] = {
    {"--optimize", RunMode::Optimize, true},
    {"--status", RunMode::Status, false},
    {"--help", RunMode::Help, false},
    {"--version", RunMode::Version, false},
};

[[noreturn]] void refuse(const std::string& what) {
  throw UsageError(what + "; see --help");
}

const Option* findOption(const std::string& name) {
  for (const Option& option : kOptions) {
    if (name == option.name) return &option;
  }
  return nullptr;
}

// Digits only, from 1 to the largest amount: a sign, a space or a fraction is a typing error in a
// script.
std::int32_t parseAmount(const std::string& text) {
  const std::string wanted = "a whole number of MB from 1 to " + std::to_string(kLargestAmountMB);
  if (text.empty()) refuse("--optimize= needs an amount (" + wanted + ")");
  std::int64_t value = 0;
  for (const char digit : text) {
    if (digit < '0' || digit > '9')
      refuse("bad amount '" + text + "' for --optimize (" + wanted + ")");
    value = value * 10 + (digit - '0');
    if (value > kLargestAmountMB)
      refuse("amount " + text + " too large for --optimize (" + wanted + ")");
  }
  if (value < 1) refuse("bad amount '" + text + "' for --optimize (" + wanted + ")");
  return static_cast<std::int32_t>(value);
}

// name is an argument without its two dashes; an option named "style=" takes any value joined.
bool isToolkitOption(const std::string& name, const std::vector<std::string>& toolkitOptions) {
  for (const std::string& option : toolkitOptions) {
    if (option.ends_with('=') ? name.starts_with(option) : name == option) return true;
  }
  return false;
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& arguments,
                             const std::vector<std::string>& toolkitOptions) {
  CommandLine line;
  const Option* chosen = nullptr;
  for (const std::string& argument : arguments) {
    if (!argument.starts_with("--") || isToolkitOption(argument.substr(2), toolkitOptions)) {
      line.toolkitArguments.push_back(argument);
      continue;
    }
    const std::size_t equals = argument.find('=');
    const std::string name = argument.substr(0, equals);
    const Option* option = findOption(name);
    // The toolkit would leave it unread and start as if it had not been given.
    if (option == nullptr && isToolkitOption(name.substr(2), toolkitOptions)) {
      refuse(name + " takes no value after '='");
    }
    if (option == nullptr) refuse("unknown option " + name);
    if (chosen == option) refuse(name + " is given twice");
    if (chosen != nullptr)
      refuse(std::string(chosen->name) + " and " + name + " cannot be given together");
    chosen = option;
    line.mode = option->mode;
    if (equals == std::string::npos) continue;
    if (!option->takesAmount) refuse(name + " takes no value");
    line.amountMB = parseAmount(argument.substr(equals + 1));
  }
  if (chosen != nullptr && !line.toolkitArguments.empty()) {
    refuse("unknown argument " + line.toolkitArguments.front() + " beside " + chosen->name);
  }
  return line;
}

std::vector<std::string> helpLines() {
  const std::string largest = std::to_string(kLargestAmountMB);
  return {
      "Usage: tavorix [--optimize[=MB] | --status | --help | --version]",
      "Watches the machine's physical memory and processor load from the tray, and optimises",
      "memory on demand, at an interval or at an alarm level.",
      "",
      "With no option the program starts in the tray. One copy runs in a user's session: a later",
      "start shows the running copy's window in front (switching its monitoring on first when it",
      "is off) and ends at once with status 0.",
      "",
      "  --optimize[=MB]  run one optimisation pass of MB megabytes, a whole number from 1 to",
      "                   " + largest + " (by default the stored \"Optimize\" amount), with no",
      "                   window, and print \"Optimized N Mo in S s\"",
      "  --status         print the memory line and the CPU line (sampled over one second)",
      "  --help           print this help",
      "  --version        print the program's version",
      "",
      "--optimize and --status need no display and no tray, never hand over to a running copy",
      "and save nothing. Exit status: 0 when done, 1 when a pass or a reading failed (the reason",
      "is on the standard error stream), 2 for a command line not understood.",
  };
}

std::string versionLine() {
  return "Tavorix " TAVORIX_VERSION;
}

}  // namespace tavorix
