// Where the settings and the auto-launch entry are kept. The machine's keys are used whenever they
// can be opened with full access; otherwise the user's keys of the same paths are, since a user who
// is not elevated may not write the machine's part of the registry.
#pragma once

#include <string>

#include "toolkit/registry.h"

namespace tavorix {

inline constexpr const char* kSettingsKey = "Software\\Corvane Software\\Tavorix";
inline constexpr const char* kRunKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr const char* kAutoLaunchValue = "Tavorix";

// Opens path with creation and full access under HKEY_LOCAL_MACHINE, else under
// HKEY_CURRENT_USER. When neither can be opened no key is open.
void openStoreKey(toolkit::Registry& registry, const std::string& path);

// Opens path under root with read access only, without creating it.
bool openKeyForReading(toolkit::Registry& registry, platform::HKey root, const std::string& path);
bool openMachineKeyForReading(toolkit::Registry& registry, const std::string& path);

// Opens the settings key that loading reads (the machine's when it opens with full access, else
// the user's, else the machine's for a user who holds none), creating nothing: for a run that
// only reads them. False when none opens.
bool openSettingsForReading(toolkit::Registry& registry);

}  // namespace tavorix
