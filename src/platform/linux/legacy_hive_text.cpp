// The hive file's earlier text: a header line, then one "[key]" line per key followed by its
// values, each "name"=dword:..., =sz:"..." or =hex(type):.... Read once, when a user's first start
// after an update moves it to the REGEDIT4 file.
#include <cstring>
#include <set>

#include "platform/linux/hive_text.h"

namespace linuxqt {

namespace {

constexpr std::string_view kHeader = "Tavorix registry hive 1";
int hexValue(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

class LineReader {
 public:
  LineReader(std::string_view text, int line) : text_(text), line_(line) {}

  [[noreturn]] void fail(const std::string& problem) const {
    throw HiveFormatError(line_, problem);
  }
  bool atEnd() const { return at_ == text_.size(); }
  bool take(std::string_view expected) {
    if (text_.substr(at_, expected.size()) != expected) return false;
    at_ += expected.size();
    return true;
  }
  void expect(std::string_view expected) {
    if (!take(expected)) fail("expected " + std::string(expected));
  }
  std::string_view rest() const { return text_.substr(at_); }

  std::string unquote() {
    expect("\"");
    std::string out;
    for (;;) {
      if (atEnd()) fail("unterminated text");
      const char ch = text_[at_++];
      if (ch == '"') return out;
      if (ch != '\\') {
        if (static_cast<unsigned char>(ch) < 0x20) fail("raw control character in text");
        out += ch;
        continue;
      }
      if (atEnd()) fail("unterminated escape");
      const char escaped = text_[at_++];
      if (escaped == '"' || escaped == '\\') {
        out += escaped;
      } else if (escaped == 'x' && at_ + 2 <= text_.size() && hexValue(text_[at_]) >= 0 &&
                 hexValue(text_[at_ + 1]) >= 0) {
        out += static_cast<char>(hexValue(text_[at_]) * 16 + hexValue(text_[at_ + 1]));
        at_ += 2;
      } else {
        fail("bad escape in text");
      }
    }
  }

  std::vector<std::uint8_t> hexBytes() {
    std::vector<std::uint8_t> bytes;
    if (atEnd()) return bytes;
    for (;;) {
      if (at_ + 2 > text_.size() || hexValue(text_[at_]) < 0 || hexValue(text_[at_ + 1]) < 0) {
        fail("bad hex byte");
      }
      bytes.push_back(
          static_cast<std::uint8_t>(hexValue(text_[at_]) * 16 + hexValue(text_[at_ + 1])));
      at_ += 2;
      if (atEnd()) return bytes;
      expect(",");
    }
  }

  std::uint32_t number(int base) {
    const char* begin = text_.data() + at_;
    const char* end = text_.data() + text_.size();
    if (begin == end || hexValue(*begin) < 0 || hexValue(*begin) >= base) fail("bad number");
    std::uint64_t value = 0;
    while (begin != end && hexValue(*begin) >= 0 && hexValue(*begin) < base) {
      value = value * static_cast<unsigned>(base) + static_cast<unsigned>(hexValue(*begin));
      if (value > 0xFFFFFFFFu) fail("number too large");
      ++begin;
      ++at_;
    }
    return static_cast<std::uint32_t>(value);
  }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
  int line_;
};

HiveValue parseValue(LineReader& reader) {
  HiveValue value;
  value.name = reader.unquote();
  reader.expect("=");
  if (reader.take("dword:")) {
    if (reader.rest().size() != 8) reader.fail("a dword has 8 hex digits");
    const std::uint32_t number = reader.number(16);
    value.type = 4;
    value.data.resize(4);
    std::memcpy(value.data.data(), &number, 4);
  } else if (reader.take("sz:")) {
    const std::string text = reader.unquote();
    value.type = 1;
    value.data.assign(text.begin(), text.end());
    value.data.push_back(0);
  } else if (reader.take("hex(")) {
    value.type = reader.number(10);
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
  std::string_view rest = path.substr(slash + 1);
  for (;;) {
    const auto next = rest.find('\\');
    const std::string_view part = rest.substr(0, next);
    if (part.empty()) return false;
    for (const char ch : part) {
      if (static_cast<unsigned char>(ch) < 0x20) return false;
    }
    if (next == std::string_view::npos) return true;
    rest.remove_prefix(next + 1);
  }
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
    if (newline == std::string_view::npos) throw HiveFormatError(lineNumber + 1, "no end of line");
    const std::string_view line = text.substr(0, newline);
    text.remove_prefix(newline + 1);
    ++lineNumber;
    LineReader reader(line, lineNumber);
    if (!headerSeen) {
      if (line != kHeader) reader.fail("not a Tavorix registry hive");
      headerSeen = true;
      continue;
    }
    if (line.empty()) continue;
    if (line.front() == '[') {
      if (line.back() != ']') reader.fail("unterminated key");
      const std::string path(line.substr(1, line.size() - 2));
      if (!validKeyPath(path)) reader.fail("bad key path");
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
