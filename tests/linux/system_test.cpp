// The locale's separators as the single characters the number pattern takes.
#include <gtest/gtest.h>

#include <ostream>

#include <clocale>

#include "platform/linux/system.h"

namespace {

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
  EXPECT_EQ(system.thousandsSeparator(), ',');
}

TEST(System, ProgramPathIsThisTestsFile) {
  const std::string path = linuxqt::LinuxSystem().programPath();
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.front(), '/');
  EXPECT_NE(path.find("linux_tests"), std::string::npos);
}

TEST(System, ReportsTheNtFamily) {
  std::uint32_t id = 0;
  EXPECT_TRUE(linuxqt::LinuxSystem().osVersion(id));
  EXPECT_EQ(id, platform::kPlatformWin32Nt);
}

}  // namespace
