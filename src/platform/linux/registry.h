// The registry on a hive file: the common registry model, read from the file on first use and
// written to it on every change; performance data from the CPU helper.
#pragma once

#include <optional>
#include <string>

#include "platform/common/registry_model.h"
#include "platform/linux/hive.h"

namespace linuxqt {

class LinuxRegistry : public platform::common::RegistryModel {
 public:
  explicit LinuxRegistry(std::string hivePath) : hivePath_(std::move(hivePath)) {}

  long queryValue(platform::HKey key, const std::string& name, std::uint32_t* type,
                  std::uint8_t* data, std::uint32_t* size) override;

 protected:
  // Read on first use. Throws when the file is damaged (it is then moved aside and the next
  // call starts anew) or cannot be read (the next call tries again).
  Hive& hive() override;
  // Writes the changed hive; Windows answers a hive it cannot write with a refusal.
  long store(const Hive& changed) override;

 private:
  std::string hivePath_;
  std::optional<Hive> hive_;
};

}  // namespace linuxqt
