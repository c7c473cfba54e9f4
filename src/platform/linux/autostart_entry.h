// The program's entry in the desktop's autostart folder: what the Run key's "Tavorix" value is on
// this system. The entry is there, and the value with it, exactly when the file exists and no
// desktop environment disabled it with Hidden=true.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace linuxqt {

// The desktop entry that starts the program at the path at log-in, while that file is there.
// Throws std::runtime_error for a path that an entry cannot hold (empty, a control character, or
// not UTF-8).
std::string formatAutostartEntry(std::string_view programPath);
// The program that the entry's Exec starts (its first word, unquoted), empty when it has none; or
// nothing when the entry is disabled.
std::optional<std::string> autostartProgram(std::string_view entryText);

// The entry's file: <configuration folder>/autostart/tavorix.desktop.
std::string defaultAutostartPath();
// The program the entry at the path starts, or nothing when there is no entry that a desktop
// would start: no file, a disabled one, or one that cannot be read.
std::optional<std::string> readAutostartEntry(const std::string& path);
// Writes the entry atomically. Throws std::runtime_error when it cannot.
void writeAutostartEntry(const std::string& path, std::string_view programPath);
// Throws std::runtime_error when the file is there and cannot be removed.
void removeAutostartEntry(const std::string& path);

}  // namespace linuxqt
