// The notification-area icon.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace platform {

enum class TrayOp : std::uint32_t { Add = 0, Modify = 1, Delete = 2 };

constexpr std::uint32_t kTrayFlagMessage = 1;
constexpr std::uint32_t kTrayFlagIcon = 2;
constexpr std::uint32_t kTrayFlagTip = 4;

// Laid out as the shell's first ANSI notification record, so that its size is that record's
// version-1 size for the build (88 bytes with 32-bit pointers, 104 with 64-bit ones).
struct TrayIconRecord {
  std::uint32_t cbSize = 0;
  NativeHandle hWnd = nullptr;
  std::uint32_t uID = 0;
  std::uint32_t uFlags = 0;
  std::uint32_t uCallbackMessage = 0;
  NativeHandle hIcon = nullptr;
  char szTip[64] = {};
};

class Tray {
 public:
  virtual ~Tray() = default;
  // False when the shell refused.
  virtual bool notify(TrayOp op, const TrayIconRecord& record) = 0;
};

}  // namespace platform
