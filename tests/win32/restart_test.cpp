// The restart's two steps in their order, each refusal an error with the system's reason, and
// the real privilege step on this process's own token.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/win32/handles.h"
#include "platform/win32/restart.h"
#include "platform/win32/system_error.h"

namespace {

// Answers as told and records what it was asked; it never ends the session.
class ScriptedRestartCalls : public win32::RestartCalls {
 public:
  DWORD enableShutdownPrivilege() override {
    steps.push_back("privilege");
    return privilegeAnswer;
  }
  DWORD exitWindows(UINT flags, DWORD reason) override {
    // Both calls write to the same list, so it shows their order as well as their arguments.
    // Numbers are written in decimal: flags of 0x42 appear as "exit 66 0".
    steps.push_back("exit " + std::to_string(flags) + " " + std::to_string(reason));
    return exitAnswer;
  }

  DWORD privilegeAnswer = ERROR_SUCCESS;
  DWORD exitAnswer = ERROR_SUCCESS;
  std::vector<std::string> steps;
};

struct RestartCase {
  const char* what;
  DWORD privilegeAnswer;
  DWORD exitAnswer;
  std::vector<std::string> steps;
  std::string error;  // empty: no error
};

// GoogleTest finds this by its name and prints the case's description in a failure instead of its
// raw bytes.
void PrintTo(const RestartCase& c, std::ostream* out) {
  *out << c.what;
}

class Restart : public testing::TestWithParam<RestartCase> {};

TEST_P(Restart, TakesThePrivilegeFirstAndReportsEachRefusal) {
  ScriptedRestartCalls calls;
  calls.privilegeAnswer = GetParam().privilegeAnswer;
  calls.exitAnswer = GetParam().exitAnswer;
  // Stays empty when nothing is thrown, which is what the granted case expects.
  std::string error;
  try {
    win32::requestRestart(calls, 0x42, 0);
  } catch (const std::runtime_error& refused) {
    error = refused.what();
  }
  EXPECT_EQ(calls.steps, GetParam().steps);
  EXPECT_EQ(error, GetParam().error);
}

// When the privilege step is refused, the exit step must not appear in the list, so the exit
// answer of those two cases is never used. ERROR_NOT_ALL_ASSIGNED has a sentence of its own, since
// the token was adjusted but the user lacks the privilege. The expected reasons come from
// systemReason, because the system's text depends on its language.
INSTANTIATE_TEST_SUITE_P(
    Steps, Restart,
    testing::Values(
        RestartCase{"both granted", ERROR_SUCCESS, ERROR_SUCCESS, {"privilege", "exit 66 0"}, ""},
        RestartCase{"privilege not held",
                    ERROR_NOT_ALL_ASSIGNED,
                    ERROR_SUCCESS,
                    {"privilege"},
                    "cannot restart: this user may not shut the system down: " +
                        win32::systemReason(ERROR_NOT_ALL_ASSIGNED)},
        RestartCase{"token refused",
                    ERROR_ACCESS_DENIED,
                    ERROR_SUCCESS,
                    {"privilege"},
                    "cannot restart: " + win32::systemReason(ERROR_ACCESS_DENIED)},
        RestartCase{"restart refused",
                    ERROR_SUCCESS,
                    ERROR_PRIVILEGE_NOT_HELD,
                    {"privilege", "exit 66 0"},
                    "cannot restart: " + win32::systemReason(ERROR_PRIVILEGE_NOT_HELD)}));

// False means not enabled, not held or not readable; the caller cannot tell these apart.
bool shutdownPrivilegeEnabled() {
  HANDLE opened = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &opened)) return false;
  const win32::UniqueHandle token(opened);
  LUID shutdown = {};
  if (!LookupPrivilegeValueW(nullptr, L"SeShutdownPrivilege", &shutdown)) return false;
  DWORD size = 0;
  // This call has no buffer and is expected to fail; it is made for the size, which the second
  // call then uses.
  GetTokenInformation(token.get(), TokenPrivileges, nullptr, 0, &size);
  std::vector<unsigned char> buffer(size);
  if (size == 0 || !GetTokenInformation(token.get(), TokenPrivileges, buffer.data(), size, &size)) {
    return false;
  }
  const auto* privileges = reinterpret_cast<const TOKEN_PRIVILEGES*>(buffer.data());
  for (DWORD i = 0; i < privileges->PrivilegeCount; ++i) {
    const LUID_AND_ATTRIBUTES& entry = privileges->Privileges[i];
    // A LUID has two halves and both must match. The value is assigned by the system at run time,
    // so it is looked up by name above.
    if (entry.Luid.LowPart == shutdown.LowPart && entry.Luid.HighPart == shutdown.HighPart) {
      // A token also lists privileges that are held but switched off, so finding the entry is not
      // enough.
      return (entry.Attributes & SE_PRIVILEGE_ENABLED) != 0;
    }
  }
  return false;
}

// Only the privilege step is real here: the process enables it in its own token and keeps running.
TEST(RestartPrivilege, IsEnabledInTheProcessToken) {
  // Succeeds only where the account running the test holds the shutdown privilege. The cast avoids
  // comparing a signed constant with the unsigned result.
  EXPECT_EQ(win32::SystemRestartCalls().enableShutdownPrivilege(),
            static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_TRUE(shutdownPrivilegeEnabled());
}

}  // namespace
