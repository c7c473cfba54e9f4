#include "program.h"

// After windows.h, which it needs.
#include <psapi.h>

#include <cstdio>

#include "check.h"
#include "controls.h"
#include "tray.h"

namespace e2e {

Program::Program(const std::wstring& path, const std::wstring& arguments) {
  wchar_t full[MAX_PATH];
  if (GetFullPathNameW(path.c_str(), MAX_PATH, full, nullptr) == 0) return;
  std::wstring commandLine = L"\"" + std::wstring(full) + L"\"";
  if (!arguments.empty()) commandLine += L" " + arguments;
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  if (CreateProcessW(full, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                     &startup, &info_)) {
    CloseHandle(info_.hThread);
    started_ = true;
  }
}

Program::~Program() {
  if (!started_) return;
  // A wait of 0 only polls. After the kill a second wait lets the process go before the next case
  // starts.
  if (WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT) {
    TerminateProcess(info_.hProcess, 99);
    WaitForSingleObject(info_.hProcess, kStepLimitMs);
  }
  CloseHandle(info_.hProcess);
}

std::wstring Program::imagePath() const {
  wchar_t path[MAX_PATH] = {};
  DWORD length = MAX_PATH;
  if (!started_ || !QueryFullProcessImageNameW(info_.hProcess, 0, path, &length)) return L"";
  return std::wstring(path, length);
}

bool Program::workingSetMb(long& now, long& peak) const {
  PROCESS_MEMORY_COUNTERS counters = {};
  counters.cb = sizeof counters;
  if (!started_ || !GetProcessMemoryInfo(info_.hProcess, &counters, sizeof counters)) return false;
  // The shift divides by 1048576 and rounds down: 209715200 bytes give 200.
  now = static_cast<long>(counters.WorkingSetSize >> 20);
  peak = static_cast<long>(counters.PeakWorkingSetSize >> 20);
  return true;
}

bool Program::ended(DWORD limitMs, DWORD& status) const {
  // A limit of 0 asks without waiting; status is left untouched when the time runs out.
  if (WaitForSingleObject(info_.hProcess, limitMs) != WAIT_OBJECT_0) return false;
  return GetExitCodeProcess(info_.hProcess, &status) != FALSE;
}

bool Program::hasEnded() const {
  return WaitForSingleObject(info_.hProcess, 0) == WAIT_OBJECT_0;
}

HWND startedWindow(const Program& program) {
  check(program.started(), "the program starts");
  if (!program.started()) return nullptr;
  HWND window = nullptr;
  const bool found =
      waitFor([&] { return (window = findWindow(kFormClass, program.id(), false)) != nullptr; },
              kStartLimitMs);
  check(found, "its main window exists (class TavorixForm)");
  // Adding the icon is the creation handler's last step: the form is complete after it.
  if (found) check(waitFor(trayHoldsAnIcon, kStartLimitMs), "the tray icon is added");
  return window;
}

void checkEndsWithZero(const Program& program, const char* what) {
  DWORD status = 1;
  const bool ended = program.ended(kStepLimitMs, status);
  if (ended) std::printf("exit status %lu\n", status);
  check(ended && status == 0, what);
}

void checkCloseEnds(const Program& program, HWND window, const char* what) {
  // Posted, not sent, so a close that stalls in the program fails at the step limit instead of
  // blocking the test here.
  PostMessageW(window, WM_CLOSE, 0, 0);
  checkEndsWithZero(program, what);
}

void sendDpiChanged(const Program& program, HWND window, int dpi, const RECT& suggested) {
  HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, program.id());
  check(process != nullptr, "the program's memory can be written");
  if (process == nullptr) return;
  void* remote =
      VirtualAllocEx(process, nullptr, sizeof suggested, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  if (remote != nullptr &&
      WriteProcessMemory(process, remote, &suggested, sizeof suggested, nullptr)) {
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(remote));
  } else {
    check(false, "the suggested rectangle is written to the program");
  }
  if (remote != nullptr) VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  CloseHandle(process);
}

}  // namespace e2e
