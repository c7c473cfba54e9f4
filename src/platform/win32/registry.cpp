// Registry: the ANSI calls with our root numbers mapped to the system's roots; the performance
// data root is answered by performance_data.cpp.
#include "platform/win32/registry.h"

#include <windows.h>

#include "platform/common/hive.h"
#include "platform/win32/performance_data.h"

namespace win32 {

namespace {

// The system's roots are sign-extended in a 64-bit build; ours are the 32-bit numbers.
HKEY nativeKey(platform::HKey key) {
  // In a 64-bit build 0x80000001 has to become 0xFFFFFFFF80000001 to be the current user's root; a
  // plain cast would leave the upper half zero.
  switch (key) {
    case platform::kHkeyClassesRoot:
      return HKEY_CLASSES_ROOT;
    case platform::kHkeyCurrentUser:
      return HKEY_CURRENT_USER;
    case platform::kHkeyLocalMachine:
      return HKEY_LOCAL_MACHINE;
    case platform::kHkeyPerformanceData:
      return HKEY_PERFORMANCE_DATA;
    case platform::kHkeyDynData:
      return HKEY_DYN_DATA;
    default:
      // Anything else is a handle that createKey or openKey gave out, so the cast only undoes
      // theirs.
      return reinterpret_cast<HKEY>(key);
  }
}

}  // namespace

long Win32Registry::createKey(platform::HKey parent, const std::string& subKey,
                              std::uint32_t access, platform::HKey& result) {
  HKEY key = nullptr;
  // An existing key is opened, a missing one created and kept across restarts. The disposition is
  // not asked for, so the caller cannot tell which happened.
  const LONG status =
      RegCreateKeyExA(nativeKey(parent), subKey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                      static_cast<REGSAM>(access), nullptr, &key, nullptr);
  if (status == ERROR_SUCCESS) result = reinterpret_cast<platform::HKey>(key);
  return status;
}

long Win32Registry::openKey(platform::HKey parent, const std::string& subKey, std::uint32_t access,
                            platform::HKey& result) {
  HKEY key = nullptr;
  const LONG status =
      RegOpenKeyExA(nativeKey(parent), subKey.c_str(), 0, static_cast<REGSAM>(access), &key);
  // On failure the caller's result keeps its old value; the status has to be checked before the
  // key is used.
  if (status == ERROR_SUCCESS) result = reinterpret_cast<platform::HKey>(key);
  return status;
}

long Win32Registry::queryValue(platform::HKey key, const std::string& name, std::uint32_t* type,
                               std::uint8_t* data, std::uint32_t* size) {
  if (key == platform::kHkeyPerformanceData) return queryPerformanceData(name, type, data, size);
  DWORD nativeType = 0;
  // The size goes in as the bytes offered and comes out as the bytes stored: a 10-byte value read
  // with 4 offered gives ERROR_MORE_DATA and a size of 10.
  DWORD nativeSize = size != nullptr ? *size : 0;
  const LONG status = RegQueryValueExA(nativeKey(key), name.c_str(), nullptr, &nativeType, data,
                                       size != nullptr ? &nativeSize : nullptr);
  if (type != nullptr) *type = nativeType;
  // Written back whatever the status, since a caller with too small a buffer needs the size to try
  // again.
  if (size != nullptr) *size = nativeSize;
  return status;
}

long Win32Registry::setValue(platform::HKey key, const std::string& name, std::uint32_t type,
                             const std::uint8_t* data, std::uint32_t size) {
  // The size counts bytes and, for string types, must include the terminating NUL; nothing is
  // added here.
  return RegSetValueExA(nativeKey(key), name.c_str(), 0, type, data, size);
}

long Win32Registry::deleteValue(platform::HKey key, const std::string& name) {
  return RegDeleteValueA(nativeKey(key), name.c_str());
}

long Win32Registry::closeKey(platform::HKey key) {
  // The roots are not ours to close.
  if (platform::common::isRootKey(key)) return ERROR_SUCCESS;
  return RegCloseKey(nativeKey(key));
}

}  // namespace win32
