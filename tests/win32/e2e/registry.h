// The program's settings and its auto-launch entry in the registry of the Wine prefix, which
// every case shares: written, read and locked as the cases need them.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace e2e {

constexpr wchar_t kSettingsKey[] = L"Software\\Corvane Software\\Tavorix";
constexpr wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// The settings and the auto-launch entry, the machine's and the user's, forgotten for as long as
// it lives: the case finds them as a first start does, and leaves none to the cases after it,
// also where it stops early.
class FreshSettings {
 public:
  FreshSettings();
  ~FreshSettings();
  FreshSettings(const FreshSettings&) = delete;
  FreshSettings& operator=(const FreshSettings&) = delete;
};

// A value written to the machine's settings key, which is made where it is missing.
void storeMachineSetting(const wchar_t* name, DWORD value);
void storeMachineSetting(const wchar_t* name, const wchar_t* text);

// Whether the settings key exists under root, values in it or not.
bool settingsKeyExists(HKEY root);
bool storedDword(const wchar_t* name, DWORD& value, HKEY root);
// Whether the stored value is the expected one; prints what is stored.
bool storedIs(const wchar_t* name, DWORD expected, HKEY root = HKEY_LOCAL_MACHINE);
// The Run key's "Tavorix" written as the program would, the key made where it is missing.
void storeRunValue(const std::wstring& data, HKEY root = HKEY_LOCAL_MACHINE);
// The Run key's "Tavorix"; false while there is none or it is not a string.
bool runValue(std::wstring& data, HKEY root = HKEY_LOCAL_MACHINE);

// The dpi that the programs started while it lives find in the prefix (Wine reads LogPixels as a
// program starts); the value the prefix had, or its absence, comes back when it goes.
class ScreenDpi {
 public:
  explicit ScreenDpi(DWORD dpi);
  ~ScreenDpi();
  ScreenDpi(const ScreenDpi&) = delete;
  ScreenDpi& operator=(const ScreenDpi&) = delete;

 private:
  DWORD saved_ = 0;
  bool hadValue_ = false;
};

// A key of the machine that the program may read but not change, as for a user who is not
// elevated; its own permissions come back when the lock goes.
class ReadOnlyForEveryone {
 public:
  explicit ReadOnlyForEveryone(const wchar_t* path);
  ~ReadOnlyForEveryone();
  ReadOnlyForEveryone(const ReadOnlyForEveryone&) = delete;
  ReadOnlyForEveryone& operator=(const ReadOnlyForEveryone&) = delete;

  bool locked() const { return locked_; }

 private:
  HKEY key_ = nullptr;
  std::vector<BYTE> saved_;
  bool locked_ = false;
};

// The machine's settings and Run keys both read-only, as for a user who is not elevated.
struct MachineKeysReadOnly {
  ReadOnlyForEveryone settings{kSettingsKey};
  ReadOnlyForEveryone run{kRunKey};
  bool locked() const { return settings.locked() && run.locked(); }
};

}  // namespace e2e
