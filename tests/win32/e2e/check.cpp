/*
 * Keeps one process-wide count of failed checks, which a single later failure can only raise, and
 * polls conditions every 50 ms until a deadline.
 */
#include "check.h"

#include <cstdio>

namespace e2e {

namespace {
int failures = 0;
}

void check(bool held, const char* what) {
  std::printf("%s: %s\n", held ? "ok" : "FAILED", what);
  if (!held) ++failures;
}

bool allChecksHeld() {
  return failures == 0;
}

bool waitFor(const std::function<bool()>& condition, DWORD limitMs) {
  const ULONGLONG end = GetTickCount64() + limitMs;
  for (;;) {
    // The condition is tried before the clock, so it runs at least once even with a limit of 0.
    if (condition()) return true;
    if (GetTickCount64() >= end) return false;
    Sleep(50);
  }
}

}  // namespace e2e
