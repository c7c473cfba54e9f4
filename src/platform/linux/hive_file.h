// The hive's file under the user's configuration folder: read whole, written whole and atomically,
// kept aside when damaged, and moved over once from the earlier file beside it.
#pragma once

#include <stdexcept>
#include <string>

#include "platform/linux/hive_text.h"

namespace linuxqt {

// A damaged hive file was moved aside; the settings start anew.
class HiveMovedAside : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The hive's file: <configuration folder>/tavorix/registry.reg.
std::string defaultHivePath();

// A missing file is an empty hive, unless the earlier file registry.hive lies beside it: that one
// is read, written out as the new file and renamed registry.hive.old (should the new file not
// be written, its settings still apply and the next start tries again). A malformed file is
// moved aside (never overwritten) and HiveMovedAside tells where it went; other read errors
// throw std::runtime_error.
Hive loadHive(const std::string& path);
// The hive as the files hold it, for a run that only reads: the same files as loadHive, but a
// malformed one is left where it is and throws std::runtime_error saying so, and nothing is
// written or moved.
Hive readHive(const std::string& path);
// Writes a temporary file beside the hive and renames it over, so that a reader sees either
// the old hive or the new one. Throws std::runtime_error when it cannot.
void saveHive(const std::string& path, const Hive& hive);

}  // namespace linuxqt
