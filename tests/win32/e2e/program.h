// The program under test: started from its path, found by its main window, and ended.
#pragma once

#include <windows.h>

#include <string>

namespace e2e {

// The program under test; killed if a failed check left it running.
class Program {
 public:
  // arguments follow the program's quoted path on its command line.
  explicit Program(const std::wstring& path, const std::wstring& arguments = L"");
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  bool started() const { return started_; }
  // The program's file as the system names it.
  std::wstring imagePath() const;
  DWORD id() const { return info_.dwProcessId; }
  // The process's working set now and at its peak so far, in whole MB; false where they cannot be
  // read.
  bool workingSetMb(long& now, long& peak) const;
  // The exit status once the process ended within the limit; false while it still runs.
  bool ended(DWORD limitMs, DWORD& status) const;
  bool hasEnded() const;

 private:
  PROCESS_INFORMATION info_ = {};
  bool started_ = false;
};

// The main window once the program started and its tray icon is added; null when it did not.
HWND startedWindow(const Program& program);

void checkEndsWithZero(const Program& program, const char* what);
// WM_CLOSE posted to the main window, then the program's end checked.
void checkCloseEnds(const Program& program, HWND window, const char* what);
// WM_DPICHANGED as the system sends it to the window, the suggested rectangle written into the
// program's own memory.
void sendDpiChanged(const Program& program, HWND window, int dpi, const RECT& suggested);

}  // namespace e2e
