// The autostart entry: a desktop entry file, written whole and atomically, read as a desktop
// reads it (the [Desktop Entry] group's Hidden and Exec keys).
#include "platform/linux/autostart_entry.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "platform/linux/atomic_file.h"
#include "platform/linux/config_folder.h"
#include "platform/linux/file_descriptor.h"
#include "platform/linux/utf8.h"

namespace linuxqt {

namespace {

constexpr std::string_view kGroup = "[Desktop Entry]";

// One word of an Exec key in double quotes: the quote, backtick, dollar sign and backslash are
// escaped inside it, and a percent sign is doubled since it would start a field code.
std::string quotedWord(std::string_view word) {
  std::string out = "\"";
  for (const char ch : word) {
    if (ch == '"' || ch == '`' || ch == '$' || ch == '\\') out += '\\';
    out += ch;
    if (ch == '%') out += '%';
  }
  return out + "\"";
}

// A string value's own escapes, which come on top of the Exec quoting: a backslash is doubled.
std::string escapedValue(std::string_view text) {
  std::string out;
  for (const char ch : text) {
    out += ch;
    if (ch == '\\') out += '\\';
  }
  return out;
}

std::string unescapedValue(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    switch (const char next = text[++i]) {
      case 's':
        out += ' ';
        break;
      case 'n':
        out += '\n';
        break;
      case 't':
        out += '\t';
        break;
      case 'r':
        out += '\r';
        break;
      default:
        out += next;
        break;
    }
  }
  return out;
}

// The first word of an Exec key's unescaped value, its quoting and doubled percent signs undone.
std::string firstWord(std::string_view command) {
  command.remove_prefix(std::min(command.find_first_not_of(' '), command.size()));
  std::string word;
  if (command.starts_with('"')) {
    for (std::size_t i = 1; i < command.size() && command[i] != '"'; ++i) {
      if (command[i] == '\\' && i + 1 < command.size()) ++i;
      word += command[i];
    }
  } else {
    word = command.substr(0, command.find(' '));
  }
  std::string out;
  for (std::size_t i = 0; i < word.size(); ++i) {
    out += word[i];
    if (word[i] == '%' && i + 1 < word.size() && word[i + 1] == '%') ++i;
  }
  return out;
}

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

}  // namespace

std::string formatAutostartEntry(std::string_view programPath) {
  if (programPath.empty()) throw std::runtime_error("an autostart entry needs a program");
  for (const char ch : programPath) {
    const auto byte = static_cast<unsigned char>(ch);
    if (byte < 0x20 || byte == 0x7F) {
      throw std::runtime_error("an autostart entry cannot hold a control character in its path");
    }
  }
  if (!isValidUtf8(programPath)) {
    throw std::runtime_error("an autostart entry cannot hold a path that is not UTF-8");
  }
  return std::string(kGroup) +
         "\n"
         "Type=Application\n"
         "Name=Tavorix\n"
         "Icon=tavorix\n"
         "Exec=" +
         escapedValue(quotedWord(programPath)) +
         "\n"
         // A desktop skips the entry quietly once the program is gone. A plain string: the Exec
         // quoting does not apply.
         "TryExec=" +
         escapedValue(programPath) + "\n";
}

std::optional<std::string> autostartProgram(std::string_view entryText) {
  bool inGroup = false;
  std::string program;
  while (!entryText.empty()) {
    const auto newline = entryText.find('\n');
    const std::string_view line = trimmed(entryText.substr(0, newline));
    entryText.remove_prefix(newline == std::string_view::npos ? entryText.size() : newline + 1);
    if (line.starts_with('[')) {
      inGroup = line == kGroup;
      continue;
    }
    const auto equals = line.find('=');
    if (!inGroup || line.starts_with('#') || equals == std::string_view::npos) continue;
    const std::string_view key = trimmed(line.substr(0, equals));
    const std::string value = unescapedValue(trimmed(line.substr(equals + 1)));
    if (key == "Hidden" && value == "true") return std::nullopt;
    if (key == "Exec") program = firstWord(value);
  }
  return program;
}

std::string defaultAutostartPath() {
  return configFolder() + "/autostart/tavorix.desktop";
}

std::optional<std::string> readAutostartEntry(const std::string& path) {
  // A desktop that cannot read the file does not start it either.
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) return std::nullopt;
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) return autostartProgram(text);
    text.append(buffer, static_cast<std::size_t>(got));
  }
}

void writeAutostartEntry(const std::string& path, std::string_view programPath) {
  writeFileAtomically(path, formatAutostartEntry(programPath), 0644);
}

void removeAutostartEntry(const std::string& path) {
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
    throw std::runtime_error("cannot remove " + path + ": " + std::strerror(errno));
  }
}

}  // namespace linuxqt
