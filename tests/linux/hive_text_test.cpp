// The hive's text on its own: the earlier format that a first start after an update reads once.
#include <gtest/gtest.h>

#include <ostream>

#include "platform/linux/hive_text.h"

namespace {

struct BadHive {
  const char* what;
  const char* text;
  int line;
};

void PrintTo(const BadHive& c, std::ostream* out) {
  *out << c.what;
}

class LegacyHiveParserRefuses : public testing::TestWithParam<BadHive> {};

TEST_P(LegacyHiveParserRefuses, AtTheLine) {
  try {
    linuxqt::parseLegacyHive(GetParam().text);
    FAIL() << "accepted " << GetParam().what;
  } catch (const linuxqt::HiveFormatError& error) {
    EXPECT_EQ(error.line(), GetParam().line) << error.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LegacyHiveParserRefuses,
    testing::Values(
        BadHive{"empty file", "", 1}, BadHive{"another file", "[Settings]\nA=1\n", 1},
        BadHive{"cut short", "Tavorix registry hive 1\n[HKEY_LOCAL_MACHINE\\A]", 2},
        BadHive{"value before a key", "Tavorix registry hive 1\n\"A\"=dword:00000001\n", 2},
        BadHive{"unknown root", "Tavorix registry hive 1\n[HKEY_USERS\\A]\n", 2},
        BadHive{"empty key part", "Tavorix registry hive 1\n[HKEY_LOCAL_MACHINE\\\\A]\n", 2},
        BadHive{"key twice",
                "Tavorix registry hive 1\n[HKEY_CURRENT_USER\\A]\n[hkey_current_user\\a]\n", 3},
        BadHive{"value twice",
                "Tavorix registry hive 1\n[HKEY_CURRENT_USER\\A]\n\"x\"=dword:00000001\n"
                "\"X\"=dword:00000002\n",
                4},
        BadHive{"short dword", "Tavorix registry hive 1\n[HKEY_CURRENT_USER\\A]\n\"x\"=dword:1\n",
                3},
        BadHive{"bad hex", "Tavorix registry hive 1\n[HKEY_CURRENT_USER\\A]\n\"x\"=hex(3):0g\n", 3},
        BadHive{"unterminated text",
                "Tavorix registry hive 1\n[HKEY_CURRENT_USER\\A]\n\"x\"=sz:\"abc\n", 3},
        BadHive{"bad escape", "Tavorix registry hive 1\n[HKEY_CURRENT_USER\\A]\n\"x\"=sz:\"\\q\"\n",
                3},
        BadHive{"unknown type", "Tavorix registry hive 1\n[HKEY_CURRENT_USER\\A]\n\"x\"=qword:1\n",
                3},
        BadHive{"text after value",
                "Tavorix registry hive 1\n[HKEY_CURRENT_USER\\A]\n\"x\"=dword:00000001 y\n", 3}));

}  // namespace
