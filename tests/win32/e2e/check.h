// The driver's checks: each prints what it checks and whether it held; the run fails when one
// did not.
#pragma once

#include <windows.h>

#include <functional>

namespace e2e {

// How long the program may take to start, and to answer each step after it.
constexpr DWORD kStartLimitMs = 20000;
constexpr DWORD kStepLimitMs = 10000;

void check(bool held, const char* what);
// Whether every check so far held.
bool allChecksHeld();

// Polls until the condition holds or the time is up.
bool waitFor(const std::function<bool()>& condition, DWORD limitMs);

}  // namespace e2e
