// The hive's text on its own: the earlier format that a first start after an update reads once.
#include <gtest/gtest.h>

#include <ostream>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/linux/hive_text.h"

namespace {

using namespace std::string_view_literals;

// Feeds literal texts to the two parsers, parseLegacyHive and parseHive, and built hives to
// formatHive, without files or a registry. The cases stand in tables, and a parameterised test
// runs over each table. Refusals compare the line number carried by HiveFormatError; value forms
// and key lines compare the exact text written and then parse it back to an equal Hive; hand edits
// compare the parsed result alone. This case type serves the refusals of both parsers, and
// hiveWith builds the hives for the value forms and the hand edits.
struct BadHive {
  const char* what;
  // A view, so that a text with a zero byte inside reaches the parser at its full length.
  std::string_view text;
  int line;
};

// GoogleTest finds this overload through the argument's namespace and uses it to show the case.
// Without it the struct would be printed as raw bytes.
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

// The earlier format wrote a value's type in decimal, however many digits it has.
TEST(LegacyHiveParser, ReadsAHexValuesTypeAsDecimal) {
  const std::pair<std::string_view, std::uint32_t> types[] = {
      {"3", 3}, {"11", 11}, {"10", 10}, {"4096", 4096}, {"0", 0}};
  for (const auto& [digits, type] : types) {
    const std::string text = "Tavorix registry hive 1\n[HKEY_CURRENT_USER\\A]\n\"x\"=hex(" +
                             std::string(digits) + "):01,ff\n";
    const linuxqt::Hive hive = linuxqt::parseLegacyHive(text);
    const linuxqt::HiveValue& value = hive.keys.at("hkey_current_user\\a").values.at("x");
    EXPECT_EQ(value.type, type) << digits;
    EXPECT_EQ(value.data, (std::vector<std::uint8_t>{0x01, 0xFF})) << digits;
  }
}

}  // namespace

// The REGEDIT4 text: each value in the short form that holds it exactly, else in hex.
namespace {

using linuxqt::Hive;
using linuxqt::HiveValue;
using Bytes = std::vector<std::uint8_t>;

// The same path as in kKeyLines. Change both together, since the value form test builds its hive
// from this one and its expected text from the other.
constexpr char kKey[] = "HKEY_LOCAL_MACHINE\\Software\\Corvane Software\\Tavorix";
// What formatHive puts before the values: the signature, a blank line and the key. The keys above
// it get no lines, because reading this one makes them again.
constexpr char kKeyLines[] =
    "REGEDIT4\n\n"
    "[HKEY_LOCAL_MACHINE\\Software\\Corvane Software\\Tavorix]\n";

Hive hiveWith(const std::vector<HiveValue>& values) {
  Hive hive;
  auto& key = platform::common::addKey(hive, kKey);
  // The map is indexed by the lower-case name, while the value keeps its own spelling: "Interval"
  // is stored under "interval". Of two names that differ only in case, the later replaces the
  // former.
  for (const HiveValue& value : values) key.values[linuxqt::lowerAscii(value.name)] = value;
  return hive;
}

struct ValueForm {
  const char* what;
  HiveValue value;
  // Without its line end. The test adds that and the blank line that closes the key.
  const char* line;
};

void PrintTo(const ValueForm& c, std::ostream* out) {
  *out << c.what;
}

class HiveTextValueForm : public testing::TestWithParam<ValueForm> {};

TEST_P(HiveTextValueForm, IsWrittenSoAndReadsBackByteForByte) {
  const Hive hive = hiveWith({GetParam().value});
  const std::string text = linuxqt::formatHive(hive);
  // The whole text is compared, so a stray key line or a missing blank line fails too. For the
  // dword 10 it is kKeyLines, then "Interval"=dword:0000000a and two line ends.
  EXPECT_EQ(text, std::string(kKeyLines) + GetParam().line + "\n\n");
  // Type and bytes must both survive. This is why a value that its short form would change has to
  // go out as hex.
  EXPECT_EQ(linuxqt::parseHive(text), hive) << text;
}

// The quoted form adds one final zero on reading, so it fits only text that ends in its single
// zero, is valid UTF-8 and has no control bytes. The bytes 61,62 without a zero would come back as
// 61,62,00 and are therefore written as hex(1). Likewise dword: stands for exactly four bytes, and
// one of two bytes becomes hex(4):01,02. Plain hex: means binary; other types stand in the
// brackets as hex digits, so type 11 is hex(b). In the last case, =hex inside a quoted name must
// not be taken for the start of hex data.
INSTANTIATE_TEST_SUITE_P(
    Cases, HiveTextValueForm,
    testing::Values(
        ValueForm{"dword",
                  {"Interval", platform::kRegDword, {10, 0, 0, 0}},
                  "\"Interval\"=dword:0000000a"},
        ValueForm{"largest dword",
                  {"RAM1", platform::kRegDword, {0xFF, 0xFF, 0xFF, 0xFF}},
                  "\"RAM1\"=dword:ffffffff"},
        ValueForm{"text with backslash and quotes",
                  {"Path", platform::kRegSz, {'C', ':', '\\', 'x', ' ', '"', 'q', '"', 0}},
                  "\"Path\"=\"C:\\\\x \\\"q\\\"\""},
        ValueForm{"UTF-8 text",
                  {"Name", platform::kRegSz, {0xC3, 0xA9, 't', 0xC3, 0xA9, 0}},
                  "\"Name\"=\"\xC3\xA9t\xC3\xA9\""},
        ValueForm{"empty text", {"Empty", platform::kRegSz, {0}}, "\"Empty\"=\"\""},
        ValueForm{"default value", {"", platform::kRegSz, {'d', 0}}, "@=\"d\""},
        ValueForm{"name with quotes, = and backslash",
                  {"a \"b\" = \\", platform::kRegDword, {1, 0, 0, 0}},
                  "\"a \\\"b\\\" = \\\\\"=dword:00000001"},
        ValueForm{"binary",
                  {"Blob", platform::kRegBinary, {0, 1, 0x7F, 0xFF}},
                  "\"Blob\"=hex:00,01,7f,ff"},
        ValueForm{"empty binary", {"Blob", platform::kRegBinary, {}}, "\"Blob\"=hex:"},
        ValueForm{
            "dword of 2 bytes", {"Short", platform::kRegDword, {1, 2}}, "\"Short\"=hex(4):01,02"},
        ValueForm{"dword of 5 bytes",
                  {"Long", platform::kRegDword, {1, 2, 3, 4, 5}},
                  "\"Long\"=hex(4):01,02,03,04,05"},
        ValueForm{"text without its final zero",
                  {"T", platform::kRegSz, {'a', 'b'}},
                  "\"T\"=hex(1):61,62"},
        ValueForm{"text of no bytes", {"T", platform::kRegSz, {}}, "\"T\"=hex(1):"},
        ValueForm{"text with a zero inside",
                  {"T", platform::kRegSz, {'a', 0, 'b', 0}},
                  "\"T\"=hex(1):61,00,62,00"},
        ValueForm{"text with a line break",
                  {"T", platform::kRegSz, {'a', '\n', 0}},
                  "\"T\"=hex(1):61,0a,00"},
        ValueForm{"text with a carriage return",
                  {"T", platform::kRegSz, {'a', '\r', 0}},
                  "\"T\"=hex(1):61,0d,00"},
        ValueForm{
            "text with a tab", {"T", platform::kRegSz, {'a', '\t', 0}}, "\"T\"=hex(1):61,09,00"},
        ValueForm{"text that is not UTF-8",
                  {"T", platform::kRegSz, {0xC3, 'x', 0}},
                  "\"T\"=hex(1):c3,78,00"},
        ValueForm{"text with an encoded surrogate",
                  {"T", platform::kRegSz, {0xED, 0xA0, 0x80, 0}},
                  "\"T\"=hex(1):ed,a0,80,00"},
        ValueForm{"expandable text", {"T", 2, {'%', 'x', '%', 0}}, "\"T\"=hex(2):25,78,25,00"},
        ValueForm{"type written in hex",
                  {"Q", 11, {1, 2, 3, 4, 5, 6, 7, 8}},
                  "\"Q\"=hex(b):01,02,03,04,05,06,07,08"},
        ValueForm{"text that ends in a backslash, named like hex data",
                  {"=hex", platform::kRegSz, {'C', ':', '\\', 0}},
                  "\"=hex\"=\"C:\\\\\""}));

// What a user may make of the file by hand reads as the file the program wrote.
struct HandEdit {
  const char* what;
  const char* text;
};

void PrintTo(const HandEdit& c, std::ostream* out) {
  *out << c.what;
}

class HiveTextHandEdit : public testing::TestWithParam<HandEdit> {};

TEST_P(HiveTextHandEdit, ReadsTheSame) {
  // One hive is the target for the whole table, so a case may vary the layout and spelling but
  // must still amount to these three values.
  const Hive expected = hiveWith({{"Interval", platform::kRegDword, {10, 0, 0, 0}},
                                  {"Path", platform::kRegSz, {'C', ':', '\\', 0}},
                                  {"Blob", platform::kRegBinary, {0xAB, 0xCD, 0xEF}}});
  EXPECT_EQ(linuxqt::parseHive(GetParam().text), expected) << GetParam().text;
}

// A short dword is filled from the left, so A reads as 0000000a. Hex data goes on after a comma
// and a backslash at the line's end, with LF or CRLF, and the blanks that start the next line are
// skipped. A key given twice is merged, not refused: in the last case the second block replaces
// Interval 1 with 10 and adds Blob, while Path from the first block stays. In the comments case,
// the Interval of 1 behind the semicolon must have no effect.
INSTANTIATE_TEST_SUITE_P(
    Cases, HiveTextHandEdit,
    testing::Values(
        HandEdit{"as written",
                 "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Corvane Software\\Tavorix]\n"
                 "\"Interval\"=dword:0000000a\n\"Path\"=\"C:\\\\\"\n\"Blob\"=hex:ab,cd,ef\n"},
        HandEdit{"CRLF line ends",
                 "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Corvane Software\\Tavorix]\r\n"
                 "\"Interval\"=dword:0000000a\r\n\"Path\"=\"C:\\\\\"\r\n\"Blob\"=hex:ab,cd,ef\r\n"},
        HandEdit{"extra blank lines, no final line end",
                 "REGEDIT4\n\n\n\n[HKEY_LOCAL_MACHINE\\Software\\Corvane Software\\Tavorix]\n\n"
                 "\"Interval\"=dword:0000000a\n\n\n\"Path\"=\"C:\\\\\"\n  \n\"Blob\"=hex:ab,cd,ef"},
        HandEdit{"comments",
                 "REGEDIT4\n; settings\n[HKEY_LOCAL_MACHINE\\Software\\Corvane Software\\Tavorix]\n"
                 ";\"Interval\"=dword:00000001\n\"Interval\"=dword:0000000a\n  ; indented\n"
                 "\"Path\"=\"C:\\\\\"\n\"Blob\"=hex:ab,cd,ef\n"},
        HandEdit{"upper-case hex and a short dword",
                 "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Corvane Software\\Tavorix]\n"
                 "\"Interval\"=dword:A\n\"Path\"=\"C:\\\\\"\n\"Blob\"=hex:AB,Cd,eF\n"},
        HandEdit{"spaces around lines",
                 "REGEDIT4  \n\n  [HKEY_LOCAL_MACHINE\\Software\\Corvane Software\\Tavorix]\t\n"
                 "\t\"Interval\"=dword:0000000a \n\"Path\"=\"C:\\\\\"\n\"Blob\"=hex:ab,cd,ef  \n"},
        HandEdit{
            "a byte order mark",
            "\xEF\xBB\xBFREGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Corvane Software\\Tavorix]\n"
            "\"Interval\"=dword:0000000a\n\"Path\"=\"C:\\\\\"\n\"Blob\"=hex:ab,cd,ef\n"},
        HandEdit{"hex data over lines",
                 "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Corvane Software\\Tavorix]\n"
                 "\"Interval\"=dword:0000000a\n\"Path\"=\"C:\\\\\"\n\"Blob\"=hex:ab,\\\n  cd,\\\r\n"
                 "  ef\n"},
        HandEdit{"key given twice, in another case, and a name in another case",
                 "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Corvane Software\\Tavorix]\n"
                 "\"Interval\"=dword:00000001\n\"Path\"=\"C:\\\\\"\n"
                 "[HKEY_LOCAL_MACHINE\\SOFTWARE\\CORVANE SOFTWARE\\TAVORIX]\n"
                 "\"INTERVAL\"=dword:0000000a\n\"Blob\"=hex:ab,cd,ef\n"}));

// Which keys get a line of their own: those that reading the file would not bring back as they are.
struct KeyLines {
  const char* what;
  // Added in this order, which matters: the first path to make a key fixes its spelling, also for
  // the keys above it.
  std::vector<std::pair<const char*, bool>> keys;  // path as created, whether it holds a value
  const char* text;
};

void PrintTo(const KeyLines& c, std::ostream* out) {
  *out << c.what;
}

class HiveTextKeyLines : public testing::TestWithParam<KeyLines> {};

TEST_P(HiveTextKeyLines, AreWrittenSoAndReadBackTheSameKeys) {
  Hive hive;
  for (const auto& [path, holdsValue] : GetParam().keys) {
    auto& key = platform::common::addKey(hive, path);
    // One fixed value will do, since the cases turn on whether a key holds anything. The name is
    // lower case already and so serves as the map's index too.
    if (holdsValue) key.values["v"] = {"v", platform::kRegDword, {1, 0, 0, 0}};
  }
  const std::string text = linuxqt::formatHive(hive);
  EXPECT_EQ(text, GetParam().text);
  // This shows that the keys left out of the text are made again by the lines below them, with the
  // same spelling.
  EXPECT_EQ(linuxqt::parseHive(text), hive) << text;
}

// Keys are written in the order of their lower-case paths, where a space or & sorts before the
// backslash. So "a b" comes between "a" and "a\c", and the key after a parent need not be its
// child. An empty key is left out only if a later line restores it exactly: Abc needs its line
// because ABC\d would bring it back as ABC. In the branch case, [HKEY_CURRENT_USER\S\a] must come
// first, or the line for a& would make S with the root in lower case. Starting alike is not
// enough: ab is not below a.
INSTANTIATE_TEST_SUITE_P(
    Cases, HiveTextKeyLines,
    testing::Values(
        KeyLines{"the keys above a key",
                 {{"HKEY_CURRENT_USER\\A\\B", true}},
                 "REGEDIT4\n\n[HKEY_CURRENT_USER\\A\\B]\n\"v\"=dword:00000001\n\n"},
        KeyLines{"an empty key with none below",
                 {{"HKEY_CURRENT_USER\\A\\B", false}},
                 "REGEDIT4\n\n[HKEY_CURRENT_USER\\A\\B]\n\n"},
        KeyLines{"a key with values above another",
                 {{"HKEY_CURRENT_USER\\A", true}, {"HKEY_CURRENT_USER\\A\\B", true}},
                 "REGEDIT4\n\n[HKEY_CURRENT_USER\\A]\n\"v\"=dword:00000001\n\n"
                 "[HKEY_CURRENT_USER\\A\\B]\n\"v\"=dword:00000001\n\n"},
        KeyLines{"a key spelled unlike the path below it",
                 {{"HKEY_CURRENT_USER\\Abc", false}, {"HKEY_CURRENT_USER\\ABC\\d", true}},
                 "REGEDIT4\n\n[HKEY_CURRENT_USER\\Abc]\n\n"
                 "[HKEY_CURRENT_USER\\ABC\\d]\n\"v\"=dword:00000001\n\n"},
        KeyLines{"a root spelled unlike the path below it",
                 {{"hkey_current_user\\A", false}, {"HKEY_CURRENT_USER\\A\\B", true}},
                 "REGEDIT4\n\n[hkey_current_user\\A]\n\n"
                 "[HKEY_CURRENT_USER\\A\\B]\n\"v\"=dword:00000001\n\n"},
        KeyLines{"a key that sorts between a key and the keys below it",
                 {{"HKEY_CURRENT_USER\\a", false},
                  {"HKEY_CURRENT_USER\\a b", true},
                  {"HKEY_CURRENT_USER\\a\\c", true}},
                 "REGEDIT4\n\n[HKEY_CURRENT_USER\\a]\n\n[HKEY_CURRENT_USER\\a "
                 "b]\n\"v\"=dword:00000001\n\n"
                 "[HKEY_CURRENT_USER\\a\\c]\n\"v\"=dword:00000001\n\n"},
        KeyLines{"a branch that sorts between a key and the keys below it, spelled otherwise",
                 {{"HKEY_CURRENT_USER\\S\\a\\t", true}, {"hkey_current_user\\S\\a&\\t", false}},
                 "REGEDIT4\n\n[HKEY_CURRENT_USER\\S\\a]\n\n[hkey_current_user\\S\\a&\\t]\n\n"
                 "[HKEY_CURRENT_USER\\S\\a\\t]\n\"v\"=dword:00000001\n\n"},
        KeyLines{"a name that starts like a key",
                 {{"HKEY_CURRENT_USER\\a", false}, {"HKEY_CURRENT_USER\\ab", true}},
                 "REGEDIT4\n\n[HKEY_CURRENT_USER\\a]\n\n"
                 "[HKEY_CURRENT_USER\\ab]\n\"v\"=dword:00000001\n\n"}));

TEST(HiveText, AKeyKeepsItsFirstSpelling) {
  const Hive hive =
      linuxqt::parseHive("REGEDIT4\n[HKEY_CURRENT_USER\\Abc]\n[hkey_current_user\\ABC]\n");
  // Both lines lead to one entry, found by its lower-case path, and the second does not overwrite
  // the spelling. formatHive's key lines rely on this: the first line to name a key settles how it
  // is spelled. at throws if the entry is missing, which fails the test as well.
  EXPECT_EQ(hive.keys.at("hkey_current_user\\abc").path, "HKEY_CURRENT_USER\\Abc");
}

class HiveTextRefuses : public testing::TestWithParam<BadHive> {};

TEST_P(HiveTextRefuses, AtTheLine) {
  try {
    linuxqt::parseHive(GetParam().text);
    FAIL() << "accepted " << GetParam().what;
  } catch (const linuxqt::HiveFormatError& error) {
    EXPECT_EQ(error.line(), GetParam().line) << error.what();
    EXPECT_EQ(std::string(error.what()).find("line " + std::to_string(GetParam().line)), 0u)
        << error.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HiveTextRefuses,
    testing::Values(
        BadHive{"empty file", "", 1}, BadHive{"another file", "[Settings]\nA=1\n", 1},
        BadHive{"the earlier format", "Tavorix registry hive 1\n", 1},
        BadHive{"a later editor's export", "Windows Registry Editor Version 5.00\n", 1},
        BadHive{"value before a key", "REGEDIT4\n\n\"A\"=dword:00000001\n", 3},
        BadHive{"unknown root", "REGEDIT4\n[HKEY_NOWHERE\\A]\n", 2},
        BadHive{"no root", "REGEDIT4\n[]\n", 2},
        BadHive{"empty key part", "REGEDIT4\n[HKEY_LOCAL_MACHINE\\\\A]\n", 2},
        BadHive{"key part ending in a backslash", "REGEDIT4\n[HKEY_LOCAL_MACHINE\\A\\]\n", 2},
        BadHive{"unterminated key", "REGEDIT4\n[HKEY_LOCAL_MACHINE\\A\n", 2},
        BadHive{"control byte in a key", "REGEDIT4\n[HKEY_LOCAL_MACHINE\\A\x01]\n", 2},
        BadHive{"unquoted name", "REGEDIT4\n[HKEY_CURRENT_USER\\A]\nx=dword:00000001\n", 3},
        BadHive{"no equals sign", "REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"x\" dword:00000001\n", 3},
        BadHive{"empty dword", "REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"x\"=dword:\n", 3},
        BadHive{"dword of 9 digits", "REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"x\"=dword:000000001\n",
                3},
        BadHive{"dword in decimal words", "REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"x\"=dword:ten\n", 3},
        BadHive{"bad hex", "REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"x\"=hex:0g\n", 3},
        BadHive{"one hex digit", "REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"x\"=hex:0\n", 3},
        BadHive{"hex ending in a comma", "REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"x\"=hex:01,\n", 3},
        BadHive{"hex type not closed", "REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"x\"=hex(4:01\n", 3},
        BadHive{"hex type too long", "REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"x\"=hex(100000000):01\n",
                3},
        BadHive{"hex data cut short at the end",
                "REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"x\"=hex:01,\\\n", 3},
        BadHive{"hex data continued by a blank line",
                "REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"x\"=hex:01,\\\n\n\"y\"=hex:02\n", 3},
        BadHive{"unterminated text", "REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"x\"=\"abc\n", 3},
        BadHive{"unterminated name", "REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"x=\"abc\"\n", 3},
        BadHive{"bad escape", "REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"x\"=\"\\q\"\n", 3},
        BadHive{"control byte in a text", "REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"x\"=\"a\x01\"\n", 3},
        BadHive{"control byte in a name", "REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"\x7f\"=\"a\"\n", 3},
        BadHive{"unknown type", "REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"x\"=qword:1\n", 3},
        BadHive{"text after value", "REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"x\"=dword:00000001 y\n",
                3},
        BadHive{"text after a text", "REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"x\"=\"a\"b\n", 3},
        BadHive{"a zero byte", "REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"x\"=\"a\0\"\n"sv, 3}));

}  // namespace
