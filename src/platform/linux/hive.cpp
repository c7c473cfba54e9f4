// The hive file: a header line, then one "[key]" line per key followed by its values, each
// "name"=dword:…, =sz:"…" or =hex(type):…. Kept under the user's configuration folder.
#include "platform/linux/hive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

#include "platform/linux/file_descriptor.h"

namespace linuxqt {

namespace {

// Turns the registry's keys and values into text and back, and keeps that text on disk. Saving
// formats the whole hive first, then writes it to a second file that replaces the old one by a
// rename. Loading reads the whole file and hands it to parseHive, which cuts it into lines and
// puts a LineReader on each, and parseValue moves that reader through a value. Bad text surfaces
// as HiveFormatError with its line, on which loadHive moves the file aside. The writing and
// reading halves must change together, since what one writes the other has to accept.
constexpr std::string_view kHeader = "Tavorix registry hive 1";
constexpr std::string_view kRoots[] = {"HKEY_LOCAL_MACHINE", "HKEY_CURRENT_USER"};

constexpr char kHexDigits[] = "0123456789abcdef";

// Quotes a name or a text: backslash, quote and control bytes escaped, other bytes kept.
std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (const char ch : text) {
    // Where char is signed, a byte such as 0xC3 is negative: it would pass for a control byte and
    // index kHexDigits out of range.
    const auto byte = static_cast<unsigned char>(ch);
    if (ch == '"' || ch == '\\') {
      out += '\\';
      out += ch;
    } else if (byte < 0x20 || byte == 0x7F) {
      // A newline becomes \x0a, which keeps a value on one line whatever its name or text holds.
      out += "\\x";
      out += kHexDigits[byte >> 4];
      out += kHexDigits[byte & 0xF];
    } else {
      out += ch;
    }
  }
  return out + "\"";
}

// The -1 for a character that is no hex digit lets callers use this as the digit test too.
int hexValue(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

// A cursor over one line. It holds a view, so the text must outlive it, and failures carry the
// line number given at the start.
class LineReader {
 public:
  LineReader(std::string_view text, int line) : text_(text), line_(line) {}

  [[noreturn]] void fail(const std::string& problem) const {
    throw HiveFormatError(line_, problem);
  }
  bool atEnd() const { return at_ == text_.size(); }
  // Moves on only when the expected text is there, so that parseValue can try one value type after
  // another from the same place.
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
        // The length is tested before the two digits are looked at, so an escape cut short by the
        // end of the line fails instead of reading past it.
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

  // Nothing after the colon means a value without data. After a comma another byte must follow, so
  // 0a,ff gives two bytes and 0a, fails.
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

  // Reads digits up to the first character that is none in this base and leaves the rest to the
  // caller: on 3): in base 10 it returns 3 and stops at the bracket.
  std::uint32_t number(int base) {
    const char* begin = text_.data() + at_;
    const char* end = text_.data() + text_.size();
    if (begin == end || hexValue(*begin) < 0 || hexValue(*begin) >= base) fail("bad number");
    std::uint64_t value = 0;
    while (begin != end && hexValue(*begin) >= 0 && hexValue(*begin) < base) {
      value = value * static_cast<unsigned>(base) + static_cast<unsigned>(hexValue(*begin));
      // Tested after each digit, so the 64-bit value cannot overflow: 4294967295 passes,
      // 4294967296 is refused.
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

// True for bytes with a single zero, at the very end. Only these survive the sz form, which drops
// that zero and gets it back in parseValue; one zero byte alone is the empty text.
bool isPlainText(const std::vector<std::uint8_t>& data) {
  if (data.empty() || data.back() != 0) return false;
  for (std::size_t i = 0; i + 1 < data.size(); ++i) {
    if (data[i] == 0) return false;
  }
  return true;
}

std::string formatValue(const HiveValue& value) {
  std::string line = quoted(value.name) + "=";
  // A value of type 4 with any other length falls through to the hex form, which keeps its bytes
  // as they are.
  if (value.type == 4 && value.data.size() == 4) {
    std::uint32_t number = 0;
    // Copied in the machine's byte order, as parseValue copies it back; on a little-endian machine
    // the bytes 80 02 00 00 are written as 00000280.
    std::memcpy(&number, value.data.data(), 4);
    char text[16];
    std::snprintf(text, sizeof text, "%08x", number);
    return line + "dword:" + text;
  }
  if (value.type == 1 && isPlainText(value.data)) {
    return line + "sz:" +
           quoted(std::string_view(reinterpret_cast<const char*>(value.data.data()),
                                   value.data.size() - 1));
  }
  // The form for whatever the two above cannot hold: type 3 with the bytes 0A FF becomes
  // hex(3):0a,ff.
  line += "hex(" + std::to_string(value.type) + "):";
  for (std::size_t i = 0; i < value.data.size(); ++i) {
    if (i != 0) line += ',';
    line += kHexDigits[value.data[i] >> 4];
    line += kHexDigits[value.data[i] & 0xF];
  }
  return line;
}

HiveValue parseValue(LineReader& reader) {
  HiveValue value;
  value.name = reader.unquote();
  reader.expect("=");
  if (reader.take("dword:")) {
    // Checked here because number() takes any count of digits; a bad character among the eight
    // stops it early and is caught as text after the value.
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
  bool knownRoot = false;
  for (std::string_view known : kRoots) knownRoot = knownRoot || root == known;
  if (!knownRoot) return false;
  // A root alone is a key path too.
  if (slash == std::string_view::npos) return true;
  std::string_view rest = path.substr(slash + 1);
  for (;;) {
    const auto next = rest.find('\\');
    const std::string_view part = rest.substr(0, next);
    // Catches a doubled backslash as well as one at the end, where the rest is empty.
    if (part.empty()) return false;
    for (const char ch : part) {
      if (static_cast<unsigned char>(ch) < 0x20) return false;
    }
    if (next == std::string_view::npos) return true;
    rest.remove_prefix(next + 1);
  }
}

// Reads errno, so nothing that may change it can come between the failed call and this one unless
// the error is put back.
[[noreturn]] void failFile(const std::string& what, const std::string& path) {
  throw std::runtime_error("cannot " + what + " " + path + ": " + std::strerror(errno));
}

void makeFolders(const std::string& path) {
  for (std::size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1)) {
    const std::string folder = path.substr(0, at);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) failFile("create", folder);
  }
}

}  // namespace

std::string formatHive(const Hive& hive) {
  std::string text(kHeader);
  text += '\n';
  for (const auto& [lowerPath, key] : hive.keys) {
    text += "\n[" + key.path + "]\n";
    for (const auto& [lowerName, value] : key.values) text += formatValue(value) + "\n";
  }
  return text;
}

Hive parseHive(std::string_view text) {
  Hive hive;
  HiveKey* current = nullptr;
  int lineNumber = 0;
  bool headerSeen = false;
  // Key paths that had a line of their own, in lower case, so that two spellings of one key count
  // as the same.
  std::set<std::string> seen;
  while (!text.empty()) {
    const auto newline = text.find('\n');
    // formatHive ends each line with a newline, so a last line without one means the file was cut
    // short.
    if (newline == std::string_view::npos) throw HiveFormatError(lineNumber + 1, "no end of line");
    const std::string_view line = text.substr(0, newline);
    text.remove_prefix(newline + 1);
    ++lineNumber;
    LineReader reader(line, lineNumber);
    if (!headerSeen) {
      // The header has to be the very first line; even an empty line before it is refused.
      if (line != kHeader) reader.fail("not a Tavorix registry hive");
      headerSeen = true;
      continue;
    }
    if (line.empty()) continue;
    if (line.front() == '[') {
      // A line of just one bracket fails here, so the length less 2 below cannot wrap around.
      if (line.back() != ']') reader.fail("unterminated key");
      const std::string path(line.substr(1, line.size() - 2));
      if (!validKeyPath(path)) reader.fail("bad key path");
      if (!seen.insert(lowerAscii(path)).second) reader.fail("key given twice");
      current = &platform::common::addKey(hive, path);
      continue;
    }
    if (current == nullptr) reader.fail("value outside a key");
    HiveValue value = parseValue(reader);
    // Taken before the value is moved into the map. Names that differ only in case collide there
    // and are refused.
    std::string lowerName = lowerAscii(value.name);
    if (!current->values.emplace(std::move(lowerName), std::move(value)).second) {
      reader.fail("value given twice");
    }
  }
  if (!headerSeen) throw HiveFormatError(1, "empty file");
  return hive;
}

std::string defaultHivePath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::string folder;
  // A relative XDG_CONFIG_HOME is invalid and ignored.
  if (config != nullptr && config[0] == '/') {
    folder = config;
  } else {
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') {
      throw std::runtime_error("cannot find the configuration folder: HOME is not set");
    }
    folder = std::string(home) + "/.config";
  }
  return folder + "/tavorix/registry.hive";
}

Hive loadHive(const std::string& path) {
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) {
    // Nothing was saved yet, as on a first start.
    if (errno == ENOENT) return {};
    failFile("open", path);
  }
  std::string text;
  char buffer[8192];
  for (;;) {
    const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) failFile("read", path);
    if (got == 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
  }
  try {
    return parseHive(text);
  } catch (const HiveFormatError& error) {
    // Keep the damaged file for the user to look at; the next save starts a new one.
    for (int attempt = 1; attempt < 100; ++attempt) {
      // Tries .bad, then .bad.2 up to .bad.99. The rename refuses to replace a file, so damaged
      // hives kept earlier survive, and only a name already in use leads to another try.
      const std::string aside = path + ".bad" + (attempt == 1 ? "" : "." + std::to_string(attempt));
      if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) {
        throw HiveMovedAside("the registry file " + path + " is damaged (" + error.what() +
                             "); it was kept as " + aside + " and the settings start anew");
      }
      if (errno != EEXIST) break;
    }
    throw std::runtime_error("the registry file " + path + " is damaged (" + error.what() +
                             ") and cannot be moved aside");
  }
}

void saveHive(const std::string& path, const Hive& hive) {
  makeFolders(path);
  // In the same folder, because a rename cannot cross file systems.
  const std::string temporary = path + ".tmp";
  const std::string text = formatHive(hive);
  {
    // Truncating clears what an interrupted save may have left under this name.
    FileDescriptor file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    if (file.get() < 0) failFile("create", temporary);
    std::size_t written = 0;
    while (written < text.size()) {
      // A write may take only part of the text; the loop goes on from where it stopped.
      const ssize_t put = ::write(file.get(), text.data() + written, text.size() - written);
      if (put < 0 && errno == EINTR) continue;
      if (put < 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        errno = error;
        failFile("write", temporary);
      }
      written += static_cast<std::size_t>(put);
    }
    // The data must reach the disk before the rename, or a crash could leave the hive's name on an
    // incomplete file. The close is checked too, as it can report a late write error.
    if (::fsync(file.get()) != 0 || !file.close()) {
      const int error = errno;
      ::unlink(temporary.c_str());
      // The unlink may have changed errno, and failFile is to report the first error.
      errno = error;
      failFile("write", temporary);
    }
  }
  // Until this succeeds the old hive is untouched; on failure only the temporary file goes.
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    errno = error;
    failFile("replace", path);
  }
}

}  // namespace linuxqt
