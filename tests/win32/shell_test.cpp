// The Windows shell and system calls report a failure as the system's reason, not as silence.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/win32/shell.h"
#include "platform/win32/system.h"
#include "platform/win32/system_error.h"

namespace {

TEST(Win32Shell, ALinkThatCannotBeOpenedThrowsTheSystemsReason) {
  win32::Win32Shell shell;
  try {
    shell.openLink("C:\\tavorix-no-such-folder\\no-such-file.txt", SW_SHOWNORMAL);
    // Reached only when openLink returns without throwing.
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    const std::string text = error.what();
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    // The length check below then proves that a reason follows it.
    EXPECT_EQ(text.rfind("cannot open C:\\tavorix-no-such-folder\\no-such-file.txt: ", 0), 0u)
        << text;
    EXPECT_GT(text.size(),
              std::string("cannot open C:\\tavorix-no-such-folder\\no-such-file.txt: ").size());
  }
}

TEST(Win32SystemError, TheReasonIsTheSystemsTextWithoutItsEnd) {
  const std::string reason = win32::systemReason(ERROR_FILE_NOT_FOUND);
  ASSERT_FALSE(reason.empty());
  EXPECT_NE(reason.back(), '.');
  EXPECT_EQ(reason.find_first_of("\r\n"), std::string::npos) << reason;
  // A code without a system text gives "error " and the number in decimal, as 0x2FFFFFFF does
  // below; a known code must not fall back to that.
  EXPECT_NE(reason.rfind("error ", 0), 0u) << "the system has a text for this code";
  EXPECT_EQ(win32::systemReason(0x2FFFFFFF), "error 805306367");
}

TEST(Win32System, TheProgramPathIsThisTestsFile) {
  win32::Win32System system;
  const std::string path = system.programPath();
  // Depends on the name of the test program: renaming it breaks this check.
  EXPECT_NE(path.find("win32_tests"), std::string::npos) << path;
}

}  // namespace
