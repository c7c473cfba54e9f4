// Clipboard text through scoped owners of the open clipboard and of the locked memory.
#include "platform/win32/clipboard.h"

namespace win32 {

namespace {

class OpenedClipboard {
 public:
  explicit OpenedClipboard(HWND owner) : open_(OpenClipboard(owner) != FALSE) {}
  ~OpenedClipboard() {
    if (open_) CloseClipboard();
  }
  OpenedClipboard(const OpenedClipboard&) = delete;
  OpenedClipboard& operator=(const OpenedClipboard&) = delete;
  bool open() const { return open_; }

 private:
  bool open_;
};

class LockedMemory {
 public:
  explicit LockedMemory(HGLOBAL memory)
      : memory_(memory), data_(memory != nullptr ? GlobalLock(memory) : nullptr) {}
  ~LockedMemory() {
    if (data_ != nullptr) GlobalUnlock(memory_);
  }
  LockedMemory(const LockedMemory&) = delete;
  LockedMemory& operator=(const LockedMemory&) = delete;
  const void* data() const { return data_; }
  std::size_t size() const { return data_ != nullptr ? GlobalSize(memory_) : 0; }

 private:
  HGLOBAL memory_;
  void* data_;
};

}  // namespace

std::wstring clipboardText(HWND owner) {
  OpenedClipboard clipboard(owner);
  if (!clipboard.open()) return {};
  LockedMemory text(GetClipboardData(CF_UNICODETEXT));
  if (text.data() == nullptr) return {};
  // Up to the terminator, and never past the block, whatever another program put there.
  const auto* units = static_cast<const wchar_t*>(text.data());
  const std::size_t capacity = text.size() / sizeof(wchar_t);
  std::size_t length = 0;
  while (length < capacity && units[length] != L'\0') ++length;
  return std::wstring(units, length);
}

}  // namespace win32
