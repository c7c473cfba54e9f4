// The registry for a run that only reads the settings: the hive's file read as it is, every
// change refused, so that no file or folder is made, written or moved; and the performance data.
#pragma once

#include <optional>
#include <string>

#include "platform/common/registry_model.h"

namespace linuxqt {

class ReadOnlyRegistry : public platform::common::RegistryModel {
 public:
  explicit ReadOnlyRegistry(std::string hivePath) : hivePath_(std::move(hivePath)) {}

  long queryValue(platform::HKey key, const std::string& name, std::uint32_t* type,
                  std::uint8_t* data, std::uint32_t* size) override;

 protected:
  // Read on first use; throws std::runtime_error when the file is damaged or cannot be read.
  platform::common::Hive& hive() override;
  // Every change is refused, as a key the user may not write is.
  long store(const platform::common::Hive& changed) override;

 private:
  std::string hivePath_;
  std::optional<platform::common::Hive> hive_;
};

}  // namespace linuxqt
