// The Run key's "Tavorix" value on Linux: the desktop's autostart entry, read and written through
// the registry calls, and nowhere in the hive file.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

#include "registry_fixture.h"

namespace {

using testing::registry::Bytes;
using testing::registry::HiveRegistry;
using testing::registry::kAutoLaunch;
using testing::registry::readFile;
using testing::registry::writeFile;
namespace fs = std::filesystem;

// Only the path below the root: the tests open it under the machine's root and under the current
// user's, and openRun takes the root apart from it.
constexpr char kMachineRun[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// String data as the registry calls carry it, with its closing zero counted. So text("") is one
// zero byte, which differs from the empty Bytes that stand for an absent value.
Bytes text(const std::string& value) {
  Bytes data(value.begin(), value.end());
  data.push_back(0);
  return data;
}

// The line of an entry's text that sets the key.
std::string keyLine(const std::string& entry, const std::string& key) {
  const auto at = entry.find("\n" + key + "=");
  if (at == std::string::npos) return {};
  return entry.substr(at + 1, entry.find('\n', at + 1) - at - 1);
}

// desktop-file-validate's verdict, with what it said.
testing::AssertionResult validates(const fs::path& entry) {
  // The shell sees this line: the single quotes keep spaces in the path together, and hold as long
  // as the path has no single quote itself. popen reads standard output alone, so standard error
  // is joined to it.
  const std::string command = "desktop-file-validate '" + entry.string() + "' 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  // Null means that no pipe or process could be made. A validator that is not installed shows up
  // later instead, as the shell's exit code 127, which the raw status below prints as 127 * 256 =
  // 32512.
  if (pipe == nullptr) return testing::AssertionFailure() << "cannot run desktop-file-validate";
  std::string said;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) said += buffer;
  const int status = ::pclose(pipe);
  // A clean exit is not enough: the validator may print a warning and still exit with 0, so
  // anything said fails the check too.
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && said.empty()) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure() << "status " << status << ": " << said;
}

// Adds the Run key to what the registry fixture gives. Each helper takes the registry as an
// argument, since several tests make a second one on the same two files to stand for a restart.
class AutoLaunchEntry : public HiveRegistry {
 protected:
  // Creating is used for opening as well, so a test need not know whether the key is there yet.
  // The check is an EXPECT because gtest's ASSERT macros return without a value and do not compile
  // in a function that returns one.
  platform::HKey openRun(linuxqt::LinuxRegistry& registry,
                         platform::HKey root = platform::kHkeyLocalMachine) {
    platform::HKey key = 0;
    EXPECT_EQ(registry.createKey(root, kMachineRun, platform::kKeyAllAccess, key),
              platform::kErrorSuccess);
    return key;
  }
  // The value's data, or an empty one when it is absent.
  Bytes launchValue(linuxqt::LinuxRegistry& registry,
                    platform::HKey root = platform::kHkeyLocalMachine) {
    std::uint32_t type = 0;
    const Bytes data = get(registry, openRun(registry, root), "Tavorix", type);
    // The type says something only when a value was found; for an absent one the caller looks at
    // the empty data alone.
    if (!data.empty()) {
      EXPECT_EQ(type, platform::kRegSz);
    }
    return data;
  }
};

struct ProgramPath {
  const char* what;
  const char* path;
  const char* exec;     // the entry's Exec line
  const char* tryExec;  // and its TryExec line, by which a desktop skips it once the file is gone
};

// gtest finds this by the argument's type, so it has to stay in the struct's own namespace.
// Without it a failing case is shown as the raw bytes of its pointers.
void PrintTo(const ProgramPath& c, std::ostream* out) {
  *out << c.what;
}

// WithParamInterface and not TestWithParam: the fixture is a testing::Test already, and the latter
// would bring in a second one.
class AutoLaunchPath : public AutoLaunchEntry, public testing::WithParamInterface<ProgramPath> {};

TEST_P(AutoLaunchPath, IsQuotedSoThatTheDesktopStartsThatProgram) {
  const std::string path = GetParam().path;
  {
    linuxqt::LinuxRegistry registry(hive_, autostart_, kAutoLaunch);
    ASSERT_EQ(
        set(registry, openRun(registry), "Tavorix", platform::kRegSz, text("\"" + path + "\"")),
        platform::kErrorSuccess);
  }
  ASSERT_TRUE(fs::exists(autostart_));
  const std::string entry = readFile(autostart_);
  EXPECT_EQ(keyLine(entry, "Exec"), GetParam().exec) << entry;
  EXPECT_EQ(keyLine(entry, "TryExec"), GetParam().tryExec) << entry;
  EXPECT_NE(entry.find("\nType=Application\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("\nName=Tavorix\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("\nIcon=tavorix\n"), std::string::npos) << entry;
  EXPECT_TRUE(validates(autostart_));
  EXPECT_FALSE(fs::exists(autostart_.string() + ".tmp"));

  // Read back as the core wrote it, after a restart too.
  linuxqt::LinuxRegistry restarted(hive_, autostart_, kAutoLaunch);
  EXPECT_EQ(launchValue(restarted), text("\"" + path + "\""));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AutoLaunchPath,
    testing::Values(ProgramPath{"plain", "/usr/bin/tavorix", "Exec=\"/usr/bin/tavorix\"",
                                "TryExec=/usr/bin/tavorix"},
                    ProgramPath{"spaces", "/home/a b/My Programs/tavorix",
                                "Exec=\"/home/a b/My Programs/tavorix\"",
                                "TryExec=/home/a b/My Programs/tavorix"},
                    ProgramPath{"double quotes", "/opt/\"q\"/tavorix",
                                "Exec=\"/opt/\\\\\"q\\\\\"/tavorix\"",
                                "TryExec=/opt/\"q\"/tavorix"},
                    ProgramPath{"backslash", "/opt/back\\slash/tavorix",
                                "Exec=\"/opt/back\\\\\\\\slash/tavorix\"",
                                "TryExec=/opt/back\\\\slash/tavorix"},
                    ProgramPath{"dollar sign", "/opt/$HOME/tavorix",
                                "Exec=\"/opt/\\\\$HOME/tavorix\"", "TryExec=/opt/$HOME/tavorix"},
                    ProgramPath{"backtick", "/opt/`id`/tavorix",
                                "Exec=\"/opt/\\\\`id\\\\`/tavorix\"", "TryExec=/opt/`id`/tavorix"},
                    ProgramPath{"percent signs", "/opt/100%/%f/tavorix",
                                "Exec=\"/opt/100%%/%%f/tavorix\"", "TryExec=/opt/100%/%f/tavorix"},
                    ProgramPath{"shell characters", "/opt/a;b&c|d>e<f~g#h*i?j(k)l'm/tavorix",
                                "Exec=\"/opt/a;b&c|d>e<f~g#h*i?j(k)l'm/tavorix\"",
                                "TryExec=/opt/a;b&c|d>e<f~g#h*i?j(k)l'm/tavorix"},
                    ProgramPath{"UTF-8", "/opt/\xC3\xA9t\xC3\xA9/tavorix",
                                "Exec=\"/opt/\xC3\xA9t\xC3\xA9/tavorix\"",
                                "TryExec=/opt/\xC3\xA9t\xC3\xA9/tavorix"},
                    ProgramPath{"equals sign and brackets", "/opt/[a]=b/tavorix",
                                "Exec=\"/opt/[a]=b/tavorix\"", "TryExec=/opt/[a]=b/tavorix"}));

TEST_F(AutoLaunchEntry, DeletingTheValueRemovesTheEntry) {
  linuxqt::LinuxRegistry registry(hive_, autostart_, kAutoLaunch);
  const platform::HKey run = openRun(registry);
  ASSERT_EQ(set(registry, run, "Tavorix", platform::kRegSz, text("\"/usr/bin/tavorix\"")), 0);
  ASSERT_TRUE(fs::exists(autostart_));
  EXPECT_EQ(registry.deleteValue(run, "Tavorix"), platform::kErrorSuccess);
  EXPECT_FALSE(fs::exists(autostart_));
  std::uint32_t type = 0;
  std::uint32_t size = 0;
  EXPECT_EQ(registry.queryValue(run, "Tavorix", &type, nullptr, &size),
            platform::kErrorFileNotFound);
  EXPECT_EQ(registry.deleteValue(run, "Tavorix"), platform::kErrorFileNotFound);
}

TEST_F(AutoLaunchEntry, IsNeverInTheHiveFileWhileOtherRunValuesAre) {
  {
    linuxqt::LinuxRegistry registry(hive_, autostart_, kAutoLaunch);
    const platform::HKey run = openRun(registry);
    ASSERT_EQ(set(registry, run, "Tavorix", platform::kRegSz, text("\"/usr/bin/tavorix\"")), 0);
    ASSERT_EQ(set(registry, run, "Other", platform::kRegSz, text("/usr/bin/other")), 0);
    ASSERT_EQ(set(registry, open(registry, platform::kHkeyLocalMachine), "Auto",
                  platform::kRegDword, {1, 0, 0, 0}),
              0);
  }
  const std::string file = readFile(hive_);
  EXPECT_EQ(file.find("\"Tavorix\""), std::string::npos) << file;
  EXPECT_NE(file.find("\"Other\"=\"/usr/bin/other\""), std::string::npos) << file;

  // With the entry gone meanwhile, the value is gone and the others stay.
  fs::remove(autostart_);
  linuxqt::LinuxRegistry restarted(hive_, autostart_, kAutoLaunch);
  EXPECT_TRUE(launchValue(restarted).empty());
  std::uint32_t type = 0;
  EXPECT_EQ(get(restarted, openRun(restarted), "Other", type), text("/usr/bin/other"));
}

TEST_F(AutoLaunchEntry, BothRunKeysAreTheOneEntry) {
  linuxqt::LinuxRegistry registry(hive_, autostart_, kAutoLaunch);
  ASSERT_EQ(set(registry, openRun(registry, platform::kHkeyCurrentUser), "Tavorix",
                platform::kRegSz, text("\"/usr/bin/tavorix\"")),
            0);
  EXPECT_TRUE(fs::exists(autostart_));
  EXPECT_EQ(launchValue(registry, platform::kHkeyLocalMachine), text("\"/usr/bin/tavorix\""));
  EXPECT_EQ(registry.deleteValue(openRun(registry), "Tavorix"), 0);
  EXPECT_TRUE(launchValue(registry, platform::kHkeyCurrentUser).empty());
}

TEST_F(AutoLaunchEntry, FollowsWhatTheDesktopDoesMeanwhile) {
  linuxqt::LinuxRegistry registry(hive_, autostart_, kAutoLaunch);
  EXPECT_TRUE(launchValue(registry).empty());
  writeFile(autostart_, "[Desktop Entry]\nType=Application\nName=Tavorix\nExec=/opt/t/tavorix\n");
  EXPECT_EQ(launchValue(registry), text("\"/opt/t/tavorix\""));
  fs::remove(autostart_);
  EXPECT_TRUE(launchValue(registry).empty());
}

// Entries as desktops and other tools leave them.
struct ForeignEntry {
  // The value is given without its closing zero, which text() adds. Null and a pair of empty
  // quotes are different answers: no value at all, and a value that names no program.
  const char* what;
  const char* text;
  const char* value;  // null: absent
};

void PrintTo(const ForeignEntry& c, std::ostream* out) {
  *out << c.what;
}

class AutoLaunchForeignEntry : public AutoLaunchEntry,
                               public testing::WithParamInterface<ForeignEntry> {};

TEST_P(AutoLaunchForeignEntry, ReadsAsADesktopWould) {
  writeFile(autostart_, GetParam().text);
  linuxqt::LinuxRegistry registry(hive_, autostart_, kAutoLaunch);
  const Bytes data = launchValue(registry);
  if (GetParam().value == nullptr) {
    EXPECT_TRUE(data.empty());
  } else {
    EXPECT_EQ(data, text(GetParam().value));
  }
  // Reading changes nothing.
  EXPECT_EQ(readFile(autostart_), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AutoLaunchForeignEntry,
    testing::Values(
        ForeignEntry{"disabled by the desktop",
                     "[Desktop Entry]\nType=Application\nExec=\"/usr/bin/tavorix\"\nHidden=true\n",
                     nullptr},
        ForeignEntry{"disabled, spaces around the sign",
                     "[Desktop Entry]\nHidden = true\nExec=/usr/bin/tavorix\n", nullptr},
        ForeignEntry{"enabled again", "[Desktop Entry]\nExec=/usr/bin/tavorix\nHidden=false\n",
                     "\"/usr/bin/tavorix\""},
        ForeignEntry{"Hidden in another group",
                     "[Desktop Entry]\nExec=/usr/bin/tavorix\n\n[Desktop Action x]\nHidden=true\n",
                     "\"/usr/bin/tavorix\""},
        ForeignEntry{"arguments after the program",
                     "[Desktop Entry]\nExec=/usr/bin/tavorix --x %U\n", "\"/usr/bin/tavorix\""},
        ForeignEntry{"quoted with escapes, CRLF line ends",
                     "[Desktop Entry]\r\nExec=\"/a b/\\\\$x\\\\\\\\y/tavorix\" -q\r\n",
                     "\"/a b/$x\\y/tavorix\""},
        ForeignEntry{"an earlier version's, without TryExec",
                     "[Desktop Entry]\nType=Application\nName=Tavorix\nIcon=tavorix\n"
                     "Exec=\"/usr/bin/tavorix\"\n",
                     "\"/usr/bin/tavorix\""},
        ForeignEntry{"a comment and no Exec", "# made by hand\n[Desktop Entry]\nName=Tavorix\n",
                     "\"\""}));

TEST_F(AutoLaunchEntry, WritingOverADisabledEntryEnablesIt) {
  writeFile(autostart_, "[Desktop Entry]\nExec=/old/tavorix\nHidden=true\n");
  linuxqt::LinuxRegistry registry(hive_, autostart_, kAutoLaunch);
  ASSERT_EQ(
      set(registry, openRun(registry), "Tavorix", platform::kRegSz, text("\"/usr/bin/tavorix\"")),
      0);
  EXPECT_EQ(readFile(autostart_).find("Hidden"), std::string::npos);
  EXPECT_EQ(launchValue(registry), text("\"/usr/bin/tavorix\""));
}

// What no entry can hold is refused, and nothing is written.
struct RefusedPath {
  // Raw bytes and not a string, since one case is no valid text; each case brings its own closing
  // zero.
  const char* what;
  Bytes data;
};

void PrintTo(const RefusedPath& c, std::ostream* out) {
  *out << c.what;
}

class AutoLaunchRefused : public AutoLaunchEntry,
                          public testing::WithParamInterface<RefusedPath> {};

TEST_P(AutoLaunchRefused, LeavesNoEntry) {
  linuxqt::LinuxRegistry registry(hive_, autostart_, kAutoLaunch);
  EXPECT_NE(set(registry, openRun(registry), "Tavorix", platform::kRegSz, GetParam().data),
            platform::kErrorSuccess);
  EXPECT_FALSE(fs::exists(autostart_));
  EXPECT_TRUE(launchValue(registry).empty());
}

// Empty text and empty quotes name no program. A line break would end the Exec line early and make
// the rest of the path a line of its own. The byte 0xFF occurs nowhere in UTF-8, which an entry's
// text has to be.
INSTANTIATE_TEST_SUITE_P(
    Cases, AutoLaunchRefused,
    testing::Values(RefusedPath{"empty", text("")}, RefusedPath{"empty quotes", text("\"\"")},
                    RefusedPath{"line break", text("\"/opt/a\nExec=/bin/evil\"")},
                    RefusedPath{"not UTF-8", {'"', '/', 0xFF, '"', 0}}));

TEST_F(AutoLaunchEntry, AnEntryThatCannotBeWrittenIsRefused) {
  // The autostart folder's path is a file.
  writeFile(autostart_.parent_path(), "not a folder");
  linuxqt::LinuxRegistry registry(hive_, autostart_, kAutoLaunch);
  EXPECT_NE(
      set(registry, openRun(registry), "Tavorix", platform::kRegSz, text("\"/usr/bin/tavorix\"")),
      platform::kErrorSuccess);
  EXPECT_TRUE(launchValue(registry).empty());
  EXPECT_EQ(readFile(autostart_.parent_path()), "not a folder");
}

}  // namespace
