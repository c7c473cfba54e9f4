// The registry on advapi32; keys are the system's own handles.
#pragma once

#include "platform/registry.h"

namespace win32 {

// Maps registry calls onto the system's, holding no state of its own. Keys from createKey or
// openKey serve the other methods until closeKey ends them, while root numbers can be used without
// opening. Failures come back as Windows status codes.
class Win32Registry : public platform::Registry {
 public:
  long createKey(platform::HKey parent, const std::string& subKey, std::uint32_t access,
                 platform::HKey& result) override;
  long openKey(platform::HKey parent, const std::string& subKey, std::uint32_t access,
               platform::HKey& result) override;
  long queryValue(platform::HKey key, const std::string& name, std::uint32_t* type,
                  std::uint8_t* data, std::uint32_t* size) override;
  long setValue(platform::HKey key, const std::string& name, std::uint32_t type,
                const std::uint8_t* data, std::uint32_t size) override;
  long deleteValue(platform::HKey key, const std::string& name) override;
  long closeKey(platform::HKey key) override;
};

}  // namespace win32
