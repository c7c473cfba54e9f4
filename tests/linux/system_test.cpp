// The locale's decimal point as the one character typing takes, and the group separator as the
// whole text the number pattern prints.
#include <gtest/gtest.h>

#include <ostream>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/linux/system.h"

namespace {

// Compares what the Linux system service reports with fixed expectations. Table rows drive two
// parameterized suites: the first hands a separator text straight to the conversion, the second
// puts a row's locale variables into a child process and takes the verdict from its exit code. The
// other tests ask a LinuxSystem made in the test process itself.
struct SeparatorCase {
  const char* what;
  const char* text;
  char expected;
};

void PrintTo(const SeparatorCase& c, std::ostream* out) {
  *out << c.what;
}

class Separator : public testing::TestWithParam<SeparatorCase> {};

TEST_P(Separator, IsOneCharacter) {
  EXPECT_EQ(linuxqt::separatorFrom(GetParam().text, '?'), GetParam().expected);
}

// '?' is the fallback the test passes in. Length does not decide: both no-break spaces, of two and
// three bytes, become a plain space, while another three-byte sign falls back.
INSTANTIATE_TEST_SUITE_P(
    Cases, Separator,
    testing::Values(SeparatorCase{"comma", ",", ','}, SeparatorCase{"full stop", ".", '.'},
                    SeparatorCase{"plain space", " ", ' '},
                    SeparatorCase{"no-break space (de, ru)", "\xC2\xA0", ' '},
                    SeparatorCase{"narrow no-break space (fr)", "\xE2\x80\xAF", ' '},
                    SeparatorCase{"none (C locale)", "", '?'}, SeparatorCase{"null", nullptr, '?'},
                    SeparatorCase{"another multi-byte sign", "\xE2\x80\x99", '?'}));

TEST(System, CLocaleGivesFullStopAndComma) {
  std::setlocale(LC_NUMERIC, "C");
  linuxqt::LinuxSystem system;
  EXPECT_EQ(system.decimalSeparator(), '.');
  EXPECT_EQ(system.thousandsSeparator(), ",");
}

// The environment a program is started with, and the group separator Qt reads from it.
struct GroupCase {
  const char* what;
  // Here and in the two fields below, null means the variable is removed from the environment.
  const char* lcAll;
  const char* lcNumeric;
  const char* lang;
  const char* separator;
};

void PrintTo(const GroupCase& c, std::ostream* out) {
  *out << c.what;
}

class GroupSeparator : public testing::TestWithParam<GroupCase> {};

void setOrUnset(const char* name, const char* value) {
  if (value == nullptr) {
    unsetenv(name);
  } else {
    setenv(name, value, 1);
  }
}

TEST_P(GroupSeparator, IsTheNumericLocalesWholeText) {
  // Qt reads the environment once a process: each case runs in a fresh one.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // In the threadsafe style the child starts the test program anew and reaches the statement below
  // through this same test, so the lines before it run in both processes.
  const GroupCase c = GetParam();
  // The comparison has to reach the parent as an exit code, 0 for equal; the separator goes to
  // stderr so that a failed row can show what was read.
  EXPECT_EXIT(
      {
        setOrUnset("LC_ALL", c.lcAll);
        setOrUnset("LC_NUMERIC", c.lcNumeric);
        setOrUnset("LANG", c.lang);
        const std::string got = linuxqt::LinuxSystem().thousandsSeparator();
        std::fprintf(stderr, "separator [%s]\n", got.c_str());
        std::exit(got == c.separator ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

// The last row names two different locales: the expected full stop is the German one, so the
// French LC_NUMERIC has lost.
INSTANTIATE_TEST_SUITE_P(Cases, GroupSeparator,
                         testing::Values(GroupCase{"C locale", nullptr, nullptr, "C", ","},
                                         GroupCase{"English", nullptr, nullptr, "en_US.UTF-8", ","},
                                         GroupCase{"French numbers in an English session, U+202F",
                                                   nullptr, "fr_FR.UTF-8", "en_US.UTF-8", "\u202F"},
                                         GroupCase{"German numbers", nullptr, "de_DE.UTF-8",
                                                   "en_US.UTF-8", "."},
                                         GroupCase{"Swiss German numbers, U+2019", nullptr,
                                                   "de_CH.UTF-8", "en_US.UTF-8", "\u2019"},
                                         GroupCase{"LC_ALL over LC_NUMERIC", "de_DE.UTF-8",
                                                   "fr_FR.UTF-8", "en_US.UTF-8", "."}));

TEST(System, ProgramPathIsThisTestsFile) {
  const std::string path = linuxqt::LinuxSystem().programPath();
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.front(), '/');
  // Renaming the test program means changing this text.
  EXPECT_NE(path.find("linux_tests"), std::string::npos);
}

TEST(System, ReportsTheNtFamily) {
  std::uint32_t id = 0;
  EXPECT_TRUE(linuxqt::LinuxSystem().osVersion(id));
  EXPECT_EQ(id, platform::kPlatformWin32Nt);
}

}  // namespace
