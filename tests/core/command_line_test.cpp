#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/program.h"
#include "platform/fake/launcher.h"
#include "program_fixture.h"
#include "settings/settings_keys.h"

namespace {

using tavorix::RunMode;

struct ParseCase {
  const char* what;
  std::vector<std::string> arguments;
  RunMode mode;
  std::optional<std::int32_t> amount;
  std::vector<std::string> toolkit;
};

TEST(CommandLine, EachOptionAndTheToolkitsArgumentsAreReadAsTyped) {
  const ParseCase cases[] = {
      {"nothing", {}, RunMode::Program, std::nullopt, {}},
      {"optimize, stored amount", {"--optimize"}, RunMode::Optimize, std::nullopt, {}},
      {"optimize 100", {"--optimize=100"}, RunMode::Optimize, 100, {}},
      {"the smallest amount", {"--optimize=1"}, RunMode::Optimize, 1, {}},
      {"the largest amount", {"--optimize=134217727"}, RunMode::Optimize, 134217727, {}},
      {"leading zeros", {"--optimize=007"}, RunMode::Optimize, 7, {}},
      {"status", {"--status"}, RunMode::Status, std::nullopt, {}},
      {"help", {"--help"}, RunMode::Help, std::nullopt, {}},
      {"version", {"--version"}, RunMode::Version, std::nullopt, {}},
      {"Qt's own",
       {"-platform", "offscreen", "-session", "x"},
       RunMode::Program,
       std::nullopt,
       {"-platform", "offscreen", "-session", "x"}},
  };
  for (const ParseCase& c : cases) {
    const tavorix::CommandLine line = tavorix::parseCommandLine(c.arguments);
    EXPECT_EQ(line.mode, c.mode) << c.what;
    EXPECT_EQ(line.amountMB, c.amount) << c.what;
    EXPECT_EQ(line.toolkitArguments, c.toolkit) << c.what;
  }
}

struct RefusedCase {
  const char* what;
  std::vector<std::string> arguments;
  const char* named;  // what the one line must name
};

TEST(CommandLine, BadAmountsRepeatedAndUnknownOptionsAreRefusedInOneLineNamingHelp) {
  const RefusedCase cases[] = {
      {"empty amount", {"--optimize="}, "--optimize"},
      {"zero", {"--optimize=0"}, "'0'"},
      {"negative", {"--optimize=-5"}, "'-5'"},
      {"a sign", {"--optimize=+5"}, "'+5'"},
      {"a fraction", {"--optimize=1.5"}, "'1.5'"},
      {"a space", {"--optimize= 5"}, "' 5'"},
      {"a word", {"--optimize=ten"}, "'ten'"},
      {"a unit", {"--optimize=10MB"}, "'10MB'"},
      {"beyond a block size", {"--optimize=134217728"}, "134217728"},
      {"beyond any integer", {"--optimize=99999999999999999999999"}, "99999999999999999999999"},
      {"status with a value", {"--status=1"}, "--status takes no value"},
      {"help with a value", {"--help=all"}, "--help takes no value"},
      {"version with a value", {"--version=2"}, "--version takes no value"},
      {"unknown", {"--frobnicate"}, "unknown option --frobnicate"},
      {"unknown with a value", {"--amount=5"}, "unknown option --amount"},
      {"a misspelling", {"--optimise"}, "unknown option --optimise"},
      {"two dashes alone", {"--"}, "unknown option --"},
      {"optimize twice", {"--optimize", "--optimize=5"}, "--optimize is given twice"},
      {"status twice", {"--status", "--status"}, "--status is given twice"},
      {"two options", {"--status", "--optimize"}, "--status and --optimize"},
      {"help and version", {"--help", "--version"}, "--help and --version"},
      {"a word beside status", {"--status", "now"}, "now"},
      {"Qt's beside optimize", {"-platform", "offscreen", "--optimize=5"}, "-platform"},
  };
  for (const RefusedCase& c : cases) {
    try {
      tavorix::parseCommandLine(c.arguments);
      ADD_FAILURE() << c.what << ": taken";
    } catch (const tavorix::UsageError& error) {
      const std::string text = error.what();
      EXPECT_NE(text.find(c.named), std::string::npos) << c.what << ": " << text;
      EXPECT_TRUE(text.ends_with("; see --help")) << c.what << ": " << text;
      EXPECT_EQ(text.find('\n'), std::string::npos) << c.what << ": " << text;
    }
  }
}

struct ToolkitCase {
  const char* what;
  std::vector<std::string> arguments;
  std::vector<std::string> toolkit;  // empty: refused
  const char* named;                 // what the refusal must name
};

TEST(CommandLine, TheToolkitsOwnOptionsAreItsWithOneDashOrTwoWhereItTakesBoth) {
  // As a toolkit names them: two that take their value as the next word or none, one joined.
  const std::vector<std::string> toolkitOptions = {"platform", "reverse", "style="};
  const ToolkitCase cases[] = {
      {"one dash", {"-platform", "offscreen"}, {"-platform", "offscreen"}, ""},
      {"two dashes", {"--platform", "offscreen"}, {"--platform", "offscreen"}, ""},
      {"a flag", {"--reverse"}, {"--reverse"}, ""},
      {"a value joined", {"--style=fusion"}, {"--style=fusion"}, ""},
      {"both spellings", {"-reverse", "--platform", "xcb"}, {"-reverse", "--platform", "xcb"}, ""},
      {"a value it would not read",
       {"--platform=offscreen"},
       {},
       "--platform takes no value after '='"},
      {"a flag with a value", {"--reverse=1"}, {}, "--reverse takes no value after '='"},
      {"a longer name", {"--platforms", "xcb"}, {}, "unknown option --platforms"},
      {"a joined one with its value apart", {"--style", "fusion"}, {}, "unknown option --style"},
      {"beside status", {"--platform", "offscreen", "--status"}, {}, "--platform beside --status"},
      {"ours misspelt", {"--optimise"}, {}, "unknown option --optimise"},
  };
  for (const ToolkitCase& c : cases) {
    try {
      const tavorix::CommandLine line = tavorix::parseCommandLine(c.arguments, toolkitOptions);
      EXPECT_FALSE(c.toolkit.empty()) << c.what << ": taken";
      EXPECT_EQ(line.mode, RunMode::Program) << c.what;
      EXPECT_EQ(line.toolkitArguments, c.toolkit) << c.what;
    } catch (const tavorix::UsageError& error) {
      const std::string text = error.what();
      EXPECT_TRUE(c.toolkit.empty()) << c.what << ": " << text;
      EXPECT_NE(text.find(c.named), std::string::npos) << c.what << ": " << text;
      EXPECT_TRUE(text.ends_with("; see --help")) << c.what << ": " << text;
    }
  }
  // Where the toolkit names none (Windows), two dashes are ours alone.
  EXPECT_THROW(tavorix::parseCommandLine({"--platform", "offscreen"}), tavorix::UsageError);
  EXPECT_EQ(tavorix::parseCommandLine({"-platform", "offscreen"}).toolkitArguments,
            (std::vector<std::string>{"-platform", "offscreen"}));
}

// A launcher on a fresh session, whose windowless platform is a fake the test can script.
class CommandRun : public ::testing::Test {
 protected:
  CommandRun() : launcher(session) {
    machine.memoryInfo.set(512 * kMiB, 183 * kMiB);
    launcher.windowless = &machine;
  }

  int run(std::vector<std::string> arguments) { return tavorix::runMain(launcher, arguments); }
  std::vector<std::string>& out() { return launcher.consoleLines.out; }
  std::vector<std::string>& errors() { return launcher.consoleLines.errors; }

  fake::FakeSession session;
  fake::FakeLauncher launcher;
  WatchedPlatform machine;
};

TEST_F(CommandRun, HelpAndVersionPrintToTheOutputAndEndWithZeroMakingNoPlatform) {
  EXPECT_EQ(run({"--help"}), tavorix::kExitSuccess);
  EXPECT_EQ(out(), tavorix::helpLines());
  EXPECT_NE(out().front().find("--optimize[=MB]"), std::string::npos);
  // A script that reads "from 1 up" would find a larger amount refused.
  const std::string largest = std::to_string(tavorix::kLargestAmountMB);
  EXPECT_TRUE(std::ranges::any_of(out(), [&](const std::string& line) {
    return line.find(largest) != std::string::npos;
  })) << "the help names the largest amount taken";
  out().clear();
  EXPECT_EQ(run({"--version"}), tavorix::kExitSuccess);
  EXPECT_EQ(out(), std::vector<std::string>{"Tavorix " TAVORIX_VERSION_FULL});
  EXPECT_TRUE(errors().empty());
  EXPECT_EQ(launcher.platformsMade, 0);
  EXPECT_FALSE(session.locked());
}

TEST_F(CommandRun, ACommandLineNotUnderstoodEndsWithTwoAndOneLineOnTheErrorStream) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--nope"}, {"--optimize=0"}, {"--status", "--status"}}) {
    errors().clear();
    EXPECT_EQ(run(arguments), tavorix::kExitUsage) << arguments.front();
    ASSERT_EQ(errors().size(), 1u) << arguments.front();
    EXPECT_TRUE(errors()[0].starts_with("tavorix: ")) << errors()[0];
  }
  EXPECT_TRUE(out().empty());
  EXPECT_EQ(launcher.platformsMade, 0);
  EXPECT_FALSE(session.locked()) << "a refused line takes no lock";
}

TEST_F(CommandRun, OptimizeRunsOnePassOfTheAmountAsTypedAndTellsItsTime) {
  bool timed = false;
  machine.watchedVm.onCommit = [&] {
    if (!std::exchange(timed, true)) launcher.consoleLines.nowMicroseconds += 1'234'567;
  };
  machine.memoryInfo.set(48 * kMiB, 20 * kMiB);
  // Above the total: tried as typed, as Enter in the field does.
  EXPECT_EQ(run({"--optimize=60"}), tavorix::kExitSuccess);
  EXPECT_EQ(out(), std::vector<std::string>{"Optimized 60 Mo in 1,235 s"});
  EXPECT_TRUE(errors().empty());
  EXPECT_EQ(machine.vm.committedBytes(), 0u) << "every block is given back";
  EXPECT_FALSE(session.locked()) << "a pass takes no lock";
}

struct StoredCase {
  const char* what;
  std::function<void(fake::FakeRegistry&)> store;
  std::int32_t amount;
};

TEST_F(CommandRun, OptimizeWithoutAmountTakesTheStoredOneBoundedAsLoadingBoundsIt) {
  using platform::kHkeyCurrentUser;
  using platform::kHkeyLocalMachine;
  const std::string key = tavorix::kSettingsKey;
  const StoredCase cases[] = {
      {"none stored", [](fake::FakeRegistry&) {}, 10},
      {"the machine's",
       [&](fake::FakeRegistry& r) { r.setDword(kHkeyLocalMachine, key, "Optimize", 40); }, 40},
      {"above the total",
       [&](fake::FakeRegistry& r) { r.setDword(kHkeyLocalMachine, key, "Optimize", 900); }, 64},
      {"below one",
       [&](fake::FakeRegistry& r) { r.setDword(kHkeyLocalMachine, key, "Optimize", 0); }, 1},
      {"the user's, the machine's refusing",
       [&](fake::FakeRegistry& r) {
         r.setDword(kHkeyLocalMachine, key, "Optimize", 30);
         r.setDword(kHkeyCurrentUser, key, "Optimize", 20);
         r.readOnlyKeys.insert("HKEY_LOCAL_MACHINE\\" + key);
       },
       20},
      {"the machine's for a user who holds none",
       [&](fake::FakeRegistry& r) {
         r.setDword(kHkeyLocalMachine, key, "Optimize", 30);
         r.readOnlyKeys.insert("HKEY_LOCAL_MACHINE\\" + key);
       },
       30},
  };
  for (const StoredCase& c : cases) {
    WatchedPlatform made;
    made.memoryInfo.set(64 * kMiB, 20 * kMiB);
    c.store(made.reg);
    const bool machineKey = made.reg.keyExists(kHkeyLocalMachine, key);
    const bool userKey = made.reg.keyExists(kHkeyCurrentUser, key);
    fake::FakeRegistry& reg = made.reg;
    launcher.windowless = &made;
    out().clear();
    EXPECT_EQ(run({"--optimize"}), tavorix::kExitSuccess) << c.what;
    EXPECT_EQ(out(),
              std::vector<std::string>{"Optimized " + std::to_string(c.amount) + " Mo in 0,000 s"})
        << c.what;
    EXPECT_TRUE(errors().empty()) << c.what;
    EXPECT_EQ(reg.keyExists(kHkeyLocalMachine, key), machineKey) << c.what << ": no key made";
    EXPECT_EQ(reg.keyExists(kHkeyCurrentUser, key), userKey) << c.what << ": no key made";
  }
}

TEST_F(CommandRun, AStoredAmountThatCannotBeReadIsLeftAsItIsAndTheDefaultIsUsed) {
  const std::vector<std::uint8_t> text = {'a', 'b', 0};
  machine.reg.setRaw(platform::kHkeyLocalMachine, tavorix::kSettingsKey, "Optimize",
                     platform::kRegSz, text);
  EXPECT_EQ(run({"--optimize"}), tavorix::kExitSuccess);
  EXPECT_EQ(out(), std::vector<std::string>{"Optimized 10 Mo in 0,000 s"});
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_TRUE(errors()[0].starts_with("tavorix: ")) << errors()[0];
  EXPECT_TRUE(errors()[0].ends_with(" The default amount of 10 is used.")) << errors()[0];
  const fake::FakeRegistry::Value* kept =
      machine.reg.value(platform::kHkeyLocalMachine, tavorix::kSettingsKey, "Optimize");
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->type, platform::kRegSz);
  EXPECT_EQ(kept->data, text);
}

TEST_F(CommandRun, APassThatFailsTellsTheErrorAndEndsWithOne) {
  machine.vm.commitLimit = 4 * kMiB;
  EXPECT_EQ(run({"--optimize=100"}), tavorix::kExitFailure);
  EXPECT_TRUE(out().empty());
  EXPECT_EQ(errors(), std::vector<std::string>{"tavorix: Mémoire insuffisante."});
  EXPECT_EQ(machine.vm.committedBytes(), 0u) << "the blocks obtained are given back";
}

TEST_F(CommandRun, StatusPrintsBothLinesAsTheWindowShowsThemWithTheCpuSampledOverASecond) {
  machine.memoryInfo.set(3000 * kMiB + kMiB / 2, 1234 * kMiB);
  ScriptedProcessor processor(machine);
  processor.setLoad(37);
  machine.reg.performanceData = [&](const std::string&) { return processor.block(); };
  launcher.consoleLines.onPause = [&] { machine.eventLoop.elapse(1000); };
  EXPECT_EQ(run({"--status"}), tavorix::kExitSuccess);
  EXPECT_EQ(out(),
            (std::vector<std::string>{"Free Physical Memory: 1 234 / 3 000 Mo", "CPU usage: 37%"}));
  EXPECT_TRUE(errors().empty());
  EXPECT_EQ(launcher.consoleLines.pauses, std::vector<unsigned>{1000});
  EXPECT_FALSE(session.locked()) << "a status takes no lock";
}

struct FailedReadingCase {
  const char* what;
  bool memoryFails;
  bool processorMissing;
  std::vector<std::string> out;
  std::vector<std::string> errors;
};

TEST_F(CommandRun, AStatusReadingThatFailsStillPrintsItsLineAndEndsWithOne) {
  const std::string noProcessor = "tavorix: Unable to locate the \"Processor\" performance object.";
  const std::string noMemory = "tavorix: cannot read the memory status.";
  const FailedReadingCase cases[] = {
      {"no processor",
       false,
       true,
       {"Free Physical Memory: 183 / 512 Mo", "CPU usage: n/a"},
       {noProcessor}},
      {"no memory status",
       true,
       false,
       {"Free Physical Memory: n/a", "CPU usage: 37%"},
       {noMemory}},
      {"neither",
       true,
       true,
       {"Free Physical Memory: n/a", "CPU usage: n/a"},
       {noMemory, noProcessor}},
  };
  for (const FailedReadingCase& c : cases) {
    WatchedPlatform made;
    made.memoryInfo.set(512 * kMiB, 183 * kMiB);
    if (c.memoryFails) made.memoryInfo.failure.set("cannot read the memory status");
    ScriptedProcessor processor(made);
    processor.setLoad(37);
    made.reg.performanceData = [&](const std::string&) {
      return c.processorMissing ? PerfBlockMaker::make({}, 0) : processor.block();
    };
    launcher.windowless = &made;
    launcher.consoleLines.onPause = [&] { made.eventLoop.elapse(1000); };
    out().clear();
    errors().clear();
    EXPECT_EQ(run({"--status"}), tavorix::kExitFailure) << c.what;
    EXPECT_EQ(out(), c.out) << c.what;
    EXPECT_EQ(errors(), c.errors) << c.what;
  }
}

TEST_F(CommandRun, AWindowlessPlatformThatCannotBeMadeEndsWithOneAndSaysWhy) {
  launcher.windowlessFailure.set("cannot read /proc/meminfo");
  EXPECT_EQ(run({"--status"}), tavorix::kExitFailure);
  EXPECT_EQ(errors(), std::vector<std::string>{"tavorix: cannot read /proc/meminfo"});
}

TEST(WindowlessPlatform, RefusesEveryWindowTrayAndLoopCall) {
  fake::FakeWindowlessPlatform machine;
  EXPECT_THROW(machine.windowing().messageBox("x", "y", platform::MessageIcon::Stop),
               std::logic_error);
  EXPECT_THROW(machine.tray().notify(platform::TrayOp::Add, {}), std::logic_error);
  EXPECT_THROW((void)machine.windowing().trayIconSize(), std::logic_error);
  EXPECT_THROW(machine.loop().createTimer([] {}), std::logic_error);
  EXPECT_THROW(machine.loop().run(), std::logic_error);
}

}  // namespace
