#include "registry.h"

// After windows.h, which it needs.
#include <sddl.h>

#include <cstdio>
#include <cwchar>

namespace e2e {

namespace {

void storeMachineValue(const wchar_t* name, DWORD type, const void* data, DWORD size) {
  HKEY key = nullptr;
  RegCreateKeyExW(HKEY_LOCAL_MACHINE, kSettingsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                  nullptr);
  RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size);
  RegCloseKey(key);
}

// The results are ignored because a missing key or value is the usual case on a first start.
void forgetSettings() {
  for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
    RegDeleteTreeW(root, kSettingsKey);
    RegDeleteKeyValueW(root, kRunKey, L"Tavorix");
  }
}

}  // namespace

FreshSettings::FreshSettings() {
  forgetSettings();
}

FreshSettings::~FreshSettings() {
  forgetSettings();
}

namespace {

constexpr wchar_t kDesktopKey[] = L"Control Panel\\Desktop";
constexpr wchar_t kLogPixels[] = L"LogPixels";

void storeLogPixels(DWORD dpi) {
  RegSetKeyValueW(HKEY_CURRENT_USER, kDesktopKey, kLogPixels, REG_DWORD, &dpi, sizeof dpi);
}

}  // namespace

ScreenDpi::ScreenDpi(DWORD dpi) {
  DWORD size = sizeof saved_;
  hadValue_ = RegGetValueW(HKEY_CURRENT_USER, kDesktopKey, kLogPixels, RRF_RT_REG_DWORD, nullptr,
                           &saved_, &size) == ERROR_SUCCESS;
  storeLogPixels(dpi);
}

ScreenDpi::~ScreenDpi() {
  if (hadValue_) {
    storeLogPixels(saved_);
  } else {
    RegDeleteKeyValueW(HKEY_CURRENT_USER, kDesktopKey, kLogPixels);
  }
}

void storeMachineSetting(const wchar_t* name, DWORD value) {
  storeMachineValue(name, REG_DWORD, &value, sizeof value);
}

void storeMachineSetting(const wchar_t* name, const wchar_t* text) {
  // The registry counts bytes with the terminator: "abc" takes (3 + 1) * 2 = 8.
  storeMachineValue(name, REG_SZ, text,
                    static_cast<DWORD>((std::wcslen(text) + 1) * sizeof(wchar_t)));
}

bool settingsKeyExists(HKEY root) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, kSettingsKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

bool storedDword(const wchar_t* name, DWORD& value, HKEY root) {
  DWORD size = sizeof value;
  return RegGetValueW(root, kSettingsKey, name, RRF_RT_REG_DWORD, nullptr, &value, &size) ==
         ERROR_SUCCESS;
}

bool storedIs(const wchar_t* name, DWORD expected, HKEY root) {
  DWORD value = 0;
  const bool found = storedDword(name, value, root);
  std::printf("stored %ls%ls: %s%ld\n", root == HKEY_CURRENT_USER ? L"(user) " : L"", name,
              found ? "" : "(absent) ", static_cast<long>(value));
  return found && value == expected;
}

void storeRunValue(const std::wstring& data, HKEY root) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(root, kRunKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
      ERROR_SUCCESS) {
    return;
  }
  RegSetValueExW(key, L"Tavorix", 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                 static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(key);
}

bool runValue(std::wstring& data, HKEY root) {
  wchar_t text[MAX_PATH + 8] = {};
  DWORD size = sizeof text;
  DWORD type = 0;
  // Any type is accepted here so that the type can be judged below; data is filled even when the
  // answer is then false.
  if (RegGetValueW(root, kRunKey, L"Tavorix", RRF_RT_ANY, &type, text, &size) != ERROR_SUCCESS) {
    return false;
  }
  data = text;
  return type == REG_SZ;
}

ReadOnlyForEveryone::ReadOnlyForEveryone(const wchar_t* path) {
  // Only the rights to read and replace the access list are asked for; a missing key is created.
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, path, 0, nullptr, 0, READ_CONTROL | WRITE_DAC, nullptr,
                      &key_, nullptr) != ERROR_SUCCESS) {
    key_ = nullptr;
    return;
  }
  DWORD size = 0;
  // With no buffer this call only reports the size needed.
  RegGetKeySecurity(key_, DACL_SECURITY_INFORMATION, nullptr, &size);
  saved_.resize(size);
  if (RegGetKeySecurity(key_, DACL_SECURITY_INFORMATION, saved_.data(), &size) != ERROR_SUCCESS) {
    saved_.clear();
    return;
  }
  PSECURITY_DESCRIPTOR readOnly = nullptr;
  // Read access for everyone, inherited by nothing above it.
  if (ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:P(A;;KR;;;WD)", SDDL_REVISION_1,
                                                           &readOnly, nullptr)) {
    // Access is checked when a key is opened, so key_ keeps its right to change the list after the
    // lock.
    locked_ = RegSetKeySecurity(key_, DACL_SECURITY_INFORMATION, readOnly) == ERROR_SUCCESS;
    LocalFree(readOnly);
  }
}

ReadOnlyForEveryone::~ReadOnlyForEveryone() {
  // Restored through that same handle, hence before it is closed, and only if the lock was set.
  if (locked_) RegSetKeySecurity(key_, DACL_SECURITY_INFORMATION, saved_.data());
  if (key_ != nullptr) RegCloseKey(key_);
}

}  // namespace e2e
