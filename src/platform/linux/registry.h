// The registry on a hive file: the common registry model, read from the file on first use and
// written to it on every change; the Run key's autostart value as the desktop's autostart entry;
// performance data from the CPU helper.
#pragma once

#include <optional>
#include <set>
#include <string>

#include "platform/common/registry_model.h"
#include "platform/linux/hive_file.h"
#include "platform/platform.h"

namespace linuxqt {

class LinuxRegistry : public platform::common::RegistryModel {
 public:
  // autoLaunch names the value that the autostart entry stands for, under the Run key of either
  // root.
  LinuxRegistry(std::string hivePath, std::string autostartPath,
                const platform::AutoLaunchValue& autoLaunch);

  long queryValue(platform::HKey key, const std::string& name, std::uint32_t* type,
                  std::uint8_t* data, std::uint32_t* size) override;

 protected:
  // Read on first use. Throws when the file is damaged (it is then moved aside and the next
  // call starts anew) or cannot be read (the next call tries again). The autostart entry is
  // read again on every call, since the desktop may change it meanwhile.
  Hive& hive() override;
  // Writes the autostart entry or the hive file, whichever the change is in; Windows answers a
  // change it cannot store with a refusal.
  long store(const Hive& changed) override;

 private:
  void showAutostartEntry(Hive& hive);
  // The hive as its file holds it: without the autostart value, and without the empty keys put
  // there only to hold it.
  Hive fileContents(Hive hive) const;

  std::string hivePath_;
  std::string autostartPath_;
  // The per-machine and the per-user Run key, with their roots, and the value's name.
  std::string runKeys_[2];
  std::string launchValue_;
  std::optional<Hive> hive_;
  std::set<std::string> keysForAutostart_;  // lower-case paths the file did not hold
};

}  // namespace linuxqt
