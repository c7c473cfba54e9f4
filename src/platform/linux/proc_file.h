// A /proc file read whole with plain reads: the status and CPU ticks read one every second, and a
// stream costs more than the read itself.
#pragma once

#include <string>

namespace linuxqt {

// The whole file into text, whose capacity is kept from call to call; false when it cannot be
// opened or read.
bool readWholeFile(const char* path, std::string& text);

}  // namespace linuxqt
