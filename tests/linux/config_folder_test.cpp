// Where the settings file and the autostart entry are looked for, from the environment.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>

#include "platform/linux/autostart_entry.h"
#include "platform/linux/hive_file.h"

namespace {

// Sets a variable (or unsets it, for null) for the test's time, and puts it back after.
class ScopedVariable {
 public:
  // The old value is copied into a string before anything is set, because the pointer from getenv
  // may not outlive a change of the environment.
  ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* before = ::getenv(name)) before_ = before;
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedVariable() {
    // An empty optional means the variable was not set, which is not the same as set to an empty
    // text; each is put back as it was.
    if (before_) {
      ::setenv(name_, before_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  // Kept as a pointer, so the name must outlive this object; the test passes literals.
  const char* name_;
  std::optional<std::string> before_;
};

struct Environment {
  const char* what;
  const char* configHome;  // null: unset
  const char* home;
  const char* folder;  // null: no folder can be found
};

void PrintTo(const Environment& c, std::ostream* out) {
  *out << c.what;
}

class ConfigurationFolder : public testing::TestWithParam<Environment> {};

TEST_P(ConfigurationFolder, HoldsTheSettingsAndTheAutostartEntry) {
  // Both variables are set for each case, so the machine's own never show through, and both are
  // restored on the early return too.
  const ScopedVariable configHome("XDG_CONFIG_HOME", GetParam().configHome);
  const ScopedVariable home("HOME", GetParam().home);
  if (GetParam().folder == nullptr) {
    EXPECT_THROW(linuxqt::defaultHivePath(), std::runtime_error);
    EXPECT_THROW(linuxqt::defaultAutostartPath(), std::runtime_error);
    return;
  }
  const std::string folder = GetParam().folder;
  EXPECT_EQ(linuxqt::defaultHivePath(), folder + "/tavorix/registry.reg");
  EXPECT_EQ(linuxqt::defaultAutostartPath(), folder + "/autostart/tavorix.desktop");
}

// XDG_CONFIG_HOME wins when it is an absolute path. Unset, empty or relative, it gives way to
// .config under HOME, which has to be absolute as well: "conf" with "/home/u" gives
// "/home/u/.config", while "home/u" alone gives no folder.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigurationFolder,
    testing::Values(Environment{"XDG_CONFIG_HOME set", "/x/conf", "/home/u", "/x/conf"},
                    Environment{"XDG_CONFIG_HOME unset", nullptr, "/home/u", "/home/u/.config"},
                    Environment{"XDG_CONFIG_HOME empty", "", "/home/u", "/home/u/.config"},
                    Environment{"XDG_CONFIG_HOME relative, so invalid", "conf", "/home/u",
                                "/home/u/.config"},
                    Environment{"no HOME", nullptr, nullptr, nullptr},
                    Environment{"HOME relative", nullptr, "home/u", nullptr},
                    Environment{"no HOME, XDG_CONFIG_HOME set", "/x/conf", nullptr, "/x/conf"}));

}  // namespace
