// A file replaced whole: written beside its place, flushed to disk, then renamed over it.
#pragma once

#include <string>

namespace linuxqt {

// Makes the folders above the file (mode 0700) and writes the text so that a reader sees either
// the old file or the new one. Throws std::runtime_error with the system's reason.
void writeFileAtomically(const std::string& path, const std::string& text, int mode = 0600);

}  // namespace linuxqt
