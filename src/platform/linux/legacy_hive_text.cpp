// The hive file's earlier text: a header line, then one "[key]" line per key followed by its
// values, each "name"=dword:..., =sz:"..." or =hex(type):.... Read once, when a user's first start
// after an update moves it to the REGEDIT4 file.
#include <cstring>
#include <set>

#include "platform/linux/hive_line_reader.h"
#include "platform/linux/hive_text.h"

namespace linuxqt {

namespace {

// Turns the earlier hive text into a Hive in one pass, or throws HiveFormatError at the first line
// that does not fit. The loop cuts off a line, wants the header first, lets a key line set the
// current key and hands other lines to parseValue, which stores under that key. It is strict: a
// carriage return stays part of its line, so CRLF text already fails at the header, and repeated
// keys or values are errors.
constexpr std::string_view kHeader = "Tavorix registry hive 1";

// A quoted name or text: backslash, quote and \xNN escapes, no raw control character.
std::string unquote(HiveLineReader& reader) {
  reader.expect("\"");
  std::string out;
  for (;;) {
    const char ch = reader.next("unterminated text");
    if (ch == '"') return out;
    if (ch != '\\') {
      if (static_cast<unsigned char>(ch) < 0x20) reader.fail("raw control character in text");
      out += ch;
      continue;
    }
    const char escaped = reader.next("unterminated escape");
    // Taken after the escape letter: for \x41 it starts with "41", which gives 4 * 16 + 1 = 65, an
    // 'A'.
    const std::string_view rest = reader.rest();
    if (escaped == '"' || escaped == '\\') {
      out += escaped;
    } else if (escaped == 'x' && rest.size() >= 2 && hexDigit(rest[0]) >= 0 &&
               hexDigit(rest[1]) >= 0) {
      out += static_cast<char>(hexDigit(rest[0]) * 16 + hexDigit(rest[1]));
      // Cannot fail, being given the reader's own next characters; it only steps past the two
      // digits.
      reader.take(rest.substr(0, 2));
    } else {
      reader.fail("bad escape in text");
    }
  }
}

HiveValue parseValue(HiveLineReader& reader) {
  HiveValue value;
  value.name = unquote(reader);
  reader.expect("=");
  if (reader.take("dword:")) {
    // number alone would accept fewer digits. With "1234567g" the length passes, number stops at
    // the g and the check for text after the value refuses it.
    if (reader.rest().size() != 8) reader.fail("a dword has 8 hex digits");
    const std::uint32_t number = reader.number(16, 8);
    value.type = 4;
    value.data.resize(4);
    std::memcpy(value.data.data(), &number, 4);
  } else if (reader.take("sz:")) {
    const std::string text = unquote(reader);
    value.type = 1;
    value.data.assign(text.begin(), text.end());
    // The quoted form leaves the final zero out, so an empty text becomes one zero byte.
    value.data.push_back(0);
  } else if (reader.take("hex(")) {
    // The type is decimal here, unlike in the REGEDIT4 text: hex(10) means 10, not 16.
    value.type = reader.number(10, std::string_view::npos);
    reader.expect("):");
    value.data = reader.hexBytes();
  } else {
    reader.fail("unknown value type");
  }
  if (!reader.atEnd()) reader.fail("text after the value");
  return value;
}

// A key path that names a known root and has no empty part.
bool validKeyPath(std::string_view path) {
  const auto slash = path.find('\\');
  const std::string_view root = path.substr(0, slash);
  if (root != "HKEY_LOCAL_MACHINE" && root != "HKEY_CURRENT_USER") return false;
  if (slash == std::string_view::npos) return true;
  return validKeyParts(path.substr(slash + 1));
}

}  // namespace

Hive parseLegacyHive(std::string_view text) {
  Hive hive;
  HiveKey* current = nullptr;
  int lineNumber = 0;
  bool headerSeen = false;
  std::set<std::string> seen;
  while (!text.empty()) {
    const auto newline = text.find('\n');
    // The last line needs its newline too, so a text cut off mid-line is refused. The count has
    // not moved on yet, hence the + 1.
    if (newline == std::string_view::npos) throw HiveFormatError(lineNumber + 1, "no end of line");
    const std::string_view line = text.substr(0, newline);
    text.remove_prefix(newline + 1);
    ++lineNumber;
    HiveLineReader reader(line, lineNumber);
    if (!headerSeen) {
      if (line != kHeader) reader.fail("not a Tavorix registry hive");
      headerSeen = true;
      continue;
    }
    if (line.empty()) continue;
    if (line.front() == '[') {
      // A lone "[" fails here as well, which keeps size() - 2 below from wrapping.
      if (line.back() != ']') reader.fail("unterminated key");
      const std::string path(line.substr(1, line.size() - 2));
      if (!validKeyPath(path)) reader.fail("bad key path");
      // Compared in lower case, so paths that differ only in ASCII case count as the same key.
      if (!seen.insert(lowerAscii(path)).second) reader.fail("key given twice");
      current = &platform::common::addKey(hive, path);
      continue;
    }
    if (current == nullptr) reader.fail("value outside a key");
    HiveValue value = parseValue(reader);
    std::string lowerName = lowerAscii(value.name);
    if (!current->values.emplace(std::move(lowerName), std::move(value)).second) {
      reader.fail("value given twice");
    }
  }
  if (!headerSeen) throw HiveFormatError(1, "empty file");
  return hive;
}

}  // namespace linuxqt
