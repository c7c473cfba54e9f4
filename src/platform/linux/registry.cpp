// Registry on the hive file, written whole on every change, with the Run key's autostart value
// kept as the desktop's autostart entry; and the performance data. The 9x statistics of
// HKEY_DYN_DATA do not exist here.
#include "platform/linux/registry.h"

#include "platform/linux/autostart_entry.h"
#include "platform/linux/performance_data.h"

namespace linuxqt {

namespace {

const HiveValue* launchValue(const Hive& hive, const std::string& runKey,
                             const std::string& valueName) {
  const auto key = hive.keys.find(lowerAscii(runKey));
  if (key == hive.keys.end()) return nullptr;
  const auto value = key->second.values.find(lowerAscii(valueName));
  return value == key->second.values.end() ? nullptr : &value->second;
}

// The program's path in the value's text: up to its final zero, without the double quotes
// that keep a path with spaces whole on Windows.
std::string launchPath(const HiveValue& value) {
  std::string text(value.data.begin(), value.data.end());
  if (!text.empty() && text.back() == '\0') text.pop_back();
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
    text = text.substr(1, text.size() - 2);
  }
  return text;
}

}  // namespace

// The per-machine and the per-user list of programs started at log-on are both the user's
// autostart folder, the one place a desktop starts a user's programs from.
LinuxRegistry::LinuxRegistry(std::string hivePath, std::string autostartPath,
                             const platform::AutoLaunchValue& autoLaunch)
    : hivePath_(std::move(hivePath)),
      autostartPath_(std::move(autostartPath)),
      runKeys_{"HKEY_LOCAL_MACHINE\\" + autoLaunch.runKey,
               "HKEY_CURRENT_USER\\" + autoLaunch.runKey},
      launchValue_(autoLaunch.name) {}

void LinuxRegistry::showAutostartEntry(Hive& hive) {
  const std::optional<std::string> program = readAutostartEntry(autostartPath_);
  for (const std::string& runKey : runKeys_) {
    for (std::string above = runKey;; above = above.substr(0, above.rfind('\\'))) {
      if (!hive.keys.contains(lowerAscii(above))) keysForAutostart_.insert(lowerAscii(above));
      if (above.find('\\') == std::string::npos) break;
    }
    auto& values = platform::common::addKey(hive, runKey).values;
    if (!program) {
      values.erase(lowerAscii(launchValue_));
      continue;
    }
    // The form the program writes: the path in double quotes, as a text with its final zero.
    const std::string data = "\"" + *program + "\"";
    HiveValue& value = values[lowerAscii(launchValue_)];
    if (value.name.empty()) value.name = launchValue_;
    value.type = platform::kRegSz;
    value.data.assign(data.begin(), data.end());
    value.data.push_back(0);
  }
}

Hive LinuxRegistry::fileContents(Hive hive) const {
  for (const std::string& runKey : runKeys_) {
    const auto key = hive.keys.find(lowerAscii(runKey));
    if (key != hive.keys.end()) key->second.values.erase(lowerAscii(launchValue_));
  }
  // A key's parents come back when its file is read, and the Run keys with the entry.
  std::erase_if(hive.keys, [this](const auto& key) {
    return key.second.values.empty() && keysForAutostart_.contains(key.first);
  });
  return hive;
}

Hive& LinuxRegistry::hive() {
  if (!hive_) {
    try {
      hive_ = loadHive(hivePath_);
    } catch (const HiveMovedAside&) {
      hive_ = Hive{};  // the next call starts anew beside the kept file
      throw;
    }
    // Any other error leaves the hive unread, so that no write replaces a file not read.
  }
  showAutostartEntry(*hive_);
  return *hive_;
}

long LinuxRegistry::queryValue(platform::HKey key, const std::string& name, std::uint32_t* type,
                               std::uint8_t* data, std::uint32_t* size) {
  if (key == platform::kHkeyPerformanceData) return queryPerformanceData(name, type, data, size);
  return RegistryModel::queryValue(key, name, type, data, size);
}

long LinuxRegistry::store(const Hive& changed) {
  try {
    // One call changes one value: the entry follows the Run key whose value changed.
    for (const std::string& runKey : runKeys_) {
      const HiveValue* before = launchValue(*hive_, runKey, launchValue_);
      const HiveValue* after = launchValue(changed, runKey, launchValue_);
      if (after == nullptr && before != nullptr) removeAutostartEntry(autostartPath_);
      if (after != nullptr && (before == nullptr || !(*after == *before))) {
        writeAutostartEntry(autostartPath_, launchPath(*after));
      }
    }
    const Hive contents = fileContents(changed);
    if (!(contents == fileContents(*hive_))) saveHive(hivePath_, contents);
  } catch (const std::runtime_error&) {
    return platform::kErrorAccessDenied;
  }
  return platform::kErrorSuccess;
}

}  // namespace linuxqt
