// The REGEDIT4 text of the hive.
#include "platform/linux/hive_text.h"

#include <cstdio>
#include <cstring>

#include "platform/linux/hive_line_reader.h"
#include "platform/linux/utf8.h"

namespace linuxqt {

namespace {

constexpr std::string_view kHeader = "REGEDIT4";
constexpr char kHexDigits[] = "0123456789abcdef";

bool isControl(unsigned char byte) {
  return byte < 0x20 || byte == 0x7F;
}

// Backslash and quote escaped; everything else as it is.
std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (const char ch : text) {
    if (ch == '"' || ch == '\\') out += '\\';
    out += ch;
  }
  return out + "\"";
}

// REG_SZ data that the quoted form holds exactly.
bool isPlainText(const std::vector<std::uint8_t>& data) {
  if (data.empty() || data.back() != 0) return false;
  const std::string_view text(reinterpret_cast<const char*>(data.data()), data.size() - 1);
  for (const char ch : text) {
    if (ch == 0 || isControl(static_cast<unsigned char>(ch))) return false;
  }
  return isValidUtf8(text);
}

std::string formatValue(const HiveValue& value) {
  for (const char ch : value.name) {
    if (isControl(static_cast<unsigned char>(ch)) && ch != '\t') {
      throw std::runtime_error("a value name with a control character cannot be stored");
    }
  }
  std::string line = (value.name.empty() ? std::string("@") : quoted(value.name)) + "=";
  if (value.type == platform::kRegDword && value.data.size() == 4) {
    std::uint32_t number = 0;
    std::memcpy(&number, value.data.data(), 4);
    char text[16];
    std::snprintf(text, sizeof text, "%08x", number);
    return line + "dword:" + text;
  }
  if (value.type == platform::kRegSz && isPlainText(value.data)) {
    return line + quoted(std::string_view(reinterpret_cast<const char*>(value.data.data()),
                                          value.data.size() - 1));
  }
  if (value.type == platform::kRegBinary) {
    line += "hex:";
  } else {
    char type[16];
    std::snprintf(type, sizeof type, "hex(%x):", value.type);
    line += type;
  }
  for (std::size_t i = 0; i < value.data.size(); ++i) {
    if (i != 0) line += ',';
    line += kHexDigits[value.data[i] >> 4];
    line += kHexDigits[value.data[i] & 0xF];
  }
  return line;
}

// A quoted name or text: backslash and quote escaped, no control character but the tab.
std::string unquote(HiveLineReader& reader) {
  reader.expect("\"");
  std::string out;
  for (;;) {
    const char ch = reader.next("unterminated text");
    if (ch == '"') return out;
    if (ch == '\\') {
      const char escaped = reader.next("bad escape in text");
      if (escaped != '"' && escaped != '\\') reader.fail("bad escape in text");
      out += escaped;
    } else {
      if (isControl(static_cast<unsigned char>(ch)) && ch != '\t') reader.fail("control character");
      out += ch;
    }
  }
}

HiveValue parseValue(HiveLineReader& reader) {
  HiveValue value;
  if (!reader.take("@")) value.name = unquote(reader);
  reader.expect("=");
  if (reader.take("dword:")) {
    // Written with 8 digits; a hand-edited one may have fewer.
    const std::uint32_t number = reader.number(16, 8);
    value.type = platform::kRegDword;
    value.data.resize(4);
    std::memcpy(value.data.data(), &number, 4);
  } else if (reader.take("hex:")) {
    value.type = platform::kRegBinary;
    value.data = reader.hexBytes();
  } else if (reader.take("hex(")) {
    value.type = reader.number(16, 8);
    reader.expect("):");
    value.data = reader.hexBytes();
  } else {
    const std::string text = unquote(reader);
    value.type = platform::kRegSz;
    value.data.assign(text.begin(), text.end());
    value.data.push_back(0);
  }
  if (!reader.atEnd()) reader.fail("text after the value");
  return value;
}

// A key path that names a root and has no empty part, as the registry holds them.
bool validKeyPath(std::string_view path) {
  const auto slash = path.find('\\');
  if (!platform::common::isRootName(path.substr(0, slash))) return false;
  if (slash == std::string_view::npos) return true;
  return validKeyParts(path.substr(slash + 1));
}

// The text's lines without their ends (LF or CRLF), each with its number.
class Lines {
 public:
  explicit Lines(std::string_view text) : text_(text) {}
  bool next(std::string_view& line) {
    if (text_.empty()) return false;
    const auto newline = text_.find('\n');
    line = text_.substr(0, newline);
    text_.remove_prefix(newline == std::string_view::npos ? text_.size() : newline + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    ++number_;
    return true;
  }
  int number() const { return number_; }

 private:
  std::string_view text_;
  int number_ = 0;
};

std::string_view trimmed(std::string_view line) {
  const auto first = line.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return line.substr(first, line.find_last_not_of(" \t") - first + 1);
}

// Whether a value line's data is hex that goes on on the next line: only there does a final
// backslash continue a line (a text's closing quote ends its line, whatever is before it).
bool continuesHex(std::string_view line) {
  if (!line.ends_with('\\')) return false;
  HiveLineReader reader(line, 0);
  try {
    if (!reader.take("@")) unquote(reader);
  } catch (const HiveFormatError&) {
    return false;
  }
  return reader.take("=hex");
}

// The keys that need no line of their own, in the hive's order: an empty key is brought back as
// it is by the next key written after it when that one lies below it and its path, which the
// reader creates the keys above from, spells it the same.
std::vector<bool> keysBroughtBack(const Hive& hive) {
  std::vector<bool> broughtBack(hive.keys.size());
  const std::string* nextLowerPath = nullptr;
  const HiveKey* next = nullptr;
  std::size_t index = hive.keys.size();
  for (auto it = hive.keys.rbegin(); it != hive.keys.rend(); ++it) {
    const auto& [lowerPath, key] = *it;
    broughtBack[--index] = key.values.empty() && next != nullptr &&
                           nextLowerPath->starts_with(lowerPath + "\\") &&
                           next->path.starts_with(key.path + "\\");
    if (!broughtBack[index]) {
      nextLowerPath = &lowerPath;
      next = &key;
    }
  }
  return broughtBack;
}

}  // namespace

std::string formatHive(const Hive& hive) {
  std::string text(kHeader);
  text += "\n\n";
  const std::vector<bool> broughtBack = keysBroughtBack(hive);
  std::size_t index = 0;
  for (const auto& [lowerPath, key] : hive.keys) {
    if (broughtBack[index++]) continue;
    text += "[" + key.path + "]\n";
    for (const auto& [lowerName, value] : key.values) text += formatValue(value) + "\n";
    text += "\n";
  }
  return text;
}

Hive parseHive(std::string_view text) {
  // A byte order mark, as some editors save one.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  Lines lines(text);
  std::string_view line;
  if (!lines.next(line) || trimmed(line) != kHeader)
    throw HiveFormatError(1, "not a REGEDIT4 file");
  Hive hive;
  HiveKey* current = nullptr;
  while (lines.next(line)) {
    line = trimmed(line);
    if (line.empty() || line.front() == ';') continue;
    const int number = lines.number();
    if (line.front() == '[') {
      HiveLineReader reader(line, number);
      if (line.back() != ']') reader.fail("unterminated key");
      const std::string path(line.substr(1, line.size() - 2));
      if (!validKeyPath(path)) reader.fail("bad key path");
      current = &platform::common::addKey(hive, path);
      continue;
    }
    // Hex data may go on over several lines, each but the last ending in a backslash.
    std::string joined(line);
    while (continuesHex(joined)) {
      joined.pop_back();
      std::string_view more;
      if (!lines.next(more)) throw HiveFormatError(lines.number(), "hex data cut short");
      joined += trimmed(more);
    }
    HiveLineReader reader(joined, number);
    if (current == nullptr) reader.fail("value outside a key");
    HiveValue value = parseValue(reader);
    std::string lowerName = lowerAscii(value.name);
    auto [it, added] = current->values.try_emplace(std::move(lowerName), value);
    if (!added) {
      // The line given last wins; the name keeps its first spelling.
      it->second.type = value.type;
      it->second.data = std::move(value.data);
    }
  }
  return hive;
}

}  // namespace linuxqt
