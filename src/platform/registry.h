// Registry functions with the results and value types of the Windows registry API. Nothing here
// throws: every failure is the result code.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

using HKey = std::uintptr_t;

constexpr HKey kHkeyClassesRoot = 0x80000000;
constexpr HKey kHkeyCurrentUser = 0x80000001;
constexpr HKey kHkeyLocalMachine = 0x80000002;
constexpr HKey kHkeyUsers = 0x80000003;
constexpr HKey kHkeyPerformanceData = 0x80000004;
constexpr HKey kHkeyCurrentConfig = 0x80000005;
constexpr HKey kHkeyDynData = 0x80000006;

constexpr long kErrorSuccess = 0;
constexpr long kErrorFileNotFound = 2;
constexpr long kErrorAccessDenied = 5;
constexpr long kErrorInvalidHandle = 6;
constexpr long kErrorMoreData = 234;

constexpr std::uint32_t kRegNone = 0;
constexpr std::uint32_t kRegSz = 1;
constexpr std::uint32_t kRegBinary = 3;
constexpr std::uint32_t kRegDword = 4;

// A handle carries the access it was opened with: reading a value needs kKeyQueryValue, setting
// or deleting one kKeySetValue, creating a key below it kKeyCreateSubKey.
constexpr std::uint32_t kKeyQueryValue = 0x0001;
constexpr std::uint32_t kKeySetValue = 0x0002;
constexpr std::uint32_t kKeyCreateSubKey = 0x0004;
constexpr std::uint32_t kKeyRead = 0x20019;
constexpr std::uint32_t kKeyAllAccess = 0xF003F;

class Registry {
 public:
  virtual ~Registry() = default;
  // Creates the key when missing (non-volatile), else opens it.
  virtual long createKey(HKey parent, const std::string& subKey, std::uint32_t access,
                         HKey& result) = 0;
  virtual long openKey(HKey parent, const std::string& subKey, std::uint32_t access,
                       HKey& result) = 0;
  // With data null only the type and size are asked for. size is in: the buffer's size, out: the
  // data's size; a buffer too small answers kErrorMoreData. type may be null.
  virtual long queryValue(HKey key, const std::string& name, std::uint32_t* type,
                          std::uint8_t* data, std::uint32_t* size) = 0;
  virtual long setValue(HKey key, const std::string& name, std::uint32_t type,
                        const std::uint8_t* data, std::uint32_t size) = 0;
  virtual long deleteValue(HKey key, const std::string& name) = 0;
  virtual long closeKey(HKey key) = 0;
};

}  // namespace platform
