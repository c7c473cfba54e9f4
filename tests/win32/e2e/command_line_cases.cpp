// The command line and the one copy per session: --status and --optimize into pipes, as a
// scheduler's log or a redirection gets them, later starts handing over to the running copy, and
// a start beside a copy on its way out.
#include <cstdio>
#include <functional>
#include <future>
#include <memory>
#include <regex>
#include <string>
#include <thread>

#include "cases.h"
#include "check.h"
#include "controls.h"
#include "program.h"
#include "registry.h"
#include "tray.h"

namespace e2e {

namespace {

struct Pipe {
  HANDLE read = nullptr;
  HANDLE write = nullptr;
  Pipe() {
    SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
    CreatePipe(&read, &write, &inherited, 0);
    SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
  }
  ~Pipe() {
    if (read != nullptr) CloseHandle(read);
    if (write != nullptr) CloseHandle(write);
  }
  std::string drain() {
    CloseHandle(write);
    write = nullptr;
    std::string text;
    char buffer[512];
    DWORD got = 0;
    while (ReadFile(read, buffer, sizeof buffer, &got, nullptr) && got > 0)
      text.append(buffer, got);
    return text;
  }
};

// What a start with options wrote into the pipes it was given, and how it ended.
struct Finished {
  bool started = false;
  std::string printed;
  std::string told;
  DWORD status = 1;
};

Finished runWithPipes(const std::wstring& programPath, const std::wstring& arguments) {
  wchar_t full[MAX_PATH];
  GetFullPathNameW(programPath.c_str(), MAX_PATH, full, nullptr);
  std::wstring commandLine = L"\"" + std::wstring(full) + L"\" " + arguments;
  Pipe out;
  Pipe error;
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = out.write;
  startup.hStdError = error.write;
  PROCESS_INFORMATION process = {};
  Finished finished;
  finished.started = CreateProcessW(full, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                    nullptr, &startup, &process) != FALSE;
  if (!finished.started) return finished;
  CloseHandle(process.hThread);
  finished.printed = out.drain();
  finished.told = error.drain();
  WaitForSingleObject(process.hProcess, kStepLimitMs);
  GetExitCodeProcess(process.hProcess, &finished.status);
  CloseHandle(process.hProcess);
  std::printf("%ls printed:\n%s\ntold:\n%s\nexit status %lu\n", arguments.c_str(),
              finished.printed.c_str(), finished.told.c_str(), finished.status);
  return finished;
}

// Windows of the form's class in every process: one per running copy.
int formsRunning() {
  int count = 0;
  EnumWindows(
      [](HWND window, LPARAM counted) -> BOOL {
        wchar_t name[64] = {};
        GetClassNameW(window, name, 64);
        if (std::wstring(name) == kFormClass) ++*reinterpret_cast<int*>(counted);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&count));
  return count;
}

// A window of the driver's own put in front, as another program's would be, on a thread of its
// own that answers what the change of front sends it.
class WindowInFront {
 public:
  WindowInFront() {
    std::promise<HWND> made;
    std::future<HWND> shown = made.get_future();
    thread_ = std::thread([&made, this] {
      threadId_ = GetCurrentThreadId();
      WNDCLASSW kind = {};
      kind.lpfnWndProc = DefWindowProcW;
      kind.hInstance = GetModuleHandleW(nullptr);
      kind.lpszClassName = L"E2eInFront";
      RegisterClassW(&kind);
      HWND window = CreateWindowExW(0, kind.lpszClassName, L"in front", WS_OVERLAPPEDWINDOW, 500,
                                    400, 300, 200, nullptr, nullptr, kind.hInstance, nullptr);
      ShowWindow(window, SW_SHOW);
      made.set_value(window);
      MSG message;
      while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
      DestroyWindow(window);
    });
    window_ = shown.get();
  }
  ~WindowInFront() {
    PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
    thread_.join();
  }
  HWND window() const { return window_; }

  // Whether the window came in front and stayed there a while. Wine gives the X focus to a
  // window of the program when the program reads its late MapNotify, even after this one came
  // in front, and then puts its desktop in front: brought forward again until it stays.
  bool holdsTheFront() const {
    constexpr DWORD kSettledMs = 1000;
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < kStepLimitMs) {
      SetForegroundWindow(window_);
      if (!waitFor([&] { return GetForegroundWindow() == window_; }, kSettledMs)) continue;
      if (!waitFor([&] { return GetForegroundWindow() != window_; }, kSettledMs)) return true;
    }
    return false;
  }

 private:
  std::thread thread_;
  DWORD threadId_ = 0;
  HWND window_ = nullptr;
};

bool inFront(HWND window) {
  return waitFor([&] { return IsWindowVisible(window) && GetForegroundWindow() == window; },
                 kStepLimitMs);
}

// A start with no option beside the running copy: it ends with 0 at once and makes no form.
void checkHandsOver(const std::wstring& programPath, HWND window, const char* what) {
  Program later(programPath);
  check(later.started(), "a later start begins");
  DWORD status = 1;
  const bool ended = later.ended(kStepLimitMs, status);
  std::printf("%s: the later start %s with %lu\n", what, ended ? "ended" : "runs on", status);
  check(ended && status == 0, "the later start ends with status 0");
  check(inFront(window), what);
  check(formsRunning() == 1, "one copy is running, with its one icon");
}

// A stand-in for a copy on its way out: the session's mutex and hand-over window, named and
// answered as the program's own, the window refusing each hand-over (the answer 0, as a copy
// whose loop has ended gives none). The window goes first and the mutex after, as the
// program's do.
class EndingCopy {
 public:
  EndingCopy() : mutex_(CreateMutexW(nullptr, FALSE, L"Local\\Tavorix.OneCopy")) {
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &EndingCopy::procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"TavorixHandOver";
    RegisterClassExW(&windowClass);
    window_ = CreateWindowExW(0, windowClass.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                              nullptr, windowClass.hInstance, nullptr);
  }
  ~EndingCopy() {
    removeWindow();
    if (mutex_ != nullptr) CloseHandle(mutex_);
  }
  EndingCopy(const EndingCopy&) = delete;
  EndingCopy& operator=(const EndingCopy&) = delete;

  bool holding() const { return mutex_ != nullptr && window_ != nullptr; }
  void removeWindow() {
    if (window_ != nullptr) DestroyWindow(window_);
    window_ = nullptr;
  }
  // Takes the requests sent to the window (a thread reads them only while it reads its queue)
  // until the condition holds or the time is up.
  bool serveUntil(const std::function<bool()>& condition, DWORD limitMs) {
    const ULONGLONG end = GetTickCount64() + limitMs;
    for (;;) {
      MSG message;
      while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
      if (condition()) return true;
      if (GetTickCount64() >= end) return false;
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    }
  }
  static int refused() { return refused_; }

 private:
  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_APP + 26) return DefWindowProcW(window, message, wParam, lParam);
    ++refused_;
    return 0;
  }

  HANDLE mutex_;
  HWND window_ = nullptr;
  static inline int refused_ = 0;
};

bool endedWith(const Program& program, DWORD& status) {
  return program.ended(0, status);
}

}  // namespace

int startWhileHolderEnds(const std::wstring& programPath, const std::wstring&) {
  // Three hand-overs refused, then the window gone with the mutex still held a moment, as the
  // ending copy's platform goes, then the mutex: the start must go on to the lock and run.
  auto holder = std::make_unique<EndingCopy>();
  check(holder->holding(), "the stand-in holds the session's mutex and hand-over window");
  Program later(programPath);
  check(later.started(), "a later start begins");
  DWORD status = 0;
  check(holder->serveUntil([&] { return EndingCopy::refused() >= 3 || endedWith(later, status); },
                           kStartLimitMs) &&
            EndingCopy::refused() >= 3,
        "the later start hands over again after each refusal");
  holder->removeWindow();
  holder->serveUntil([&] { return endedWith(later, status); }, 500);
  if (endedWith(later, status)) std::printf("the later start ended with %lu\n", status);
  check(!endedWith(later, status), "it waits on while the mutex is held and no window answers");
  holder.reset();
  HWND window = startedWindow(later);
  if (window == nullptr) return 1;
  check(formsRunning() == 1, "it runs as the session's one copy");
  checkCloseEnds(later, window, "WM_CLOSE then ends it with status 0");
  // A holder that refuses for good: the start ends with 1, after asking again.
  EndingCopy forGood;
  const int refusedBefore = EndingCopy::refused();
  Program refused(programPath);
  check(refused.started(), "a start beside a holder that refuses for good begins");
  check(forGood.serveUntil([&] { return endedWith(refused, status); }, kStartLimitMs), "it ends");
  std::printf("beside a holder that refuses for good: %d hand-overs refused, exit status %lu\n",
              EndingCopy::refused() - refusedBefore, status);
  check(status == 1, "it ends with status 1");
  check(EndingCopy::refused() - refusedBefore > 1, "it handed over again before it gave up");
  check(formsRunning() == 0, "it made no window");
  return 0;
}

int statusOutput(const std::wstring& programPath, const std::wstring&) {
  const Finished run = runWithPipes(programPath, L"--status");
  check(run.started, "tavorix.exe --status starts with a pipe for its output");
  if (!run.started) return 1;
  check(run.status == 0, "--status ends with status 0");
  check(std::regex_match(run.printed, std::regex("Free Physical Memory: [0-9,]+ / [0-9,]+ Mo\r\n"
                                                 "CPU usage: [0-9]+%\r\n")),
        "the memory line and the CPU line reach the pipe, one a line");
  check(run.told.empty(), "nothing on the error stream");
  check(formsRunning() == 0, "no window was made");
  return 0;
}

// A pass prints its one line on the standard output; a refused amount prints its one line, which
// names --help, on the error stream. None makes a window or the settings key, which it reads.
int optimizeOutput(const std::wstring& programPath, const std::wstring&) {
  const FreshSettings settings;
  struct Expected {
    const wchar_t* arguments;
    DWORD status;
    const char* printed;
    const char* told;
  };
  const Expected kRuns[] = {
      {L"--optimize=100", 0, "Optimized 100 Mo in [0-9]+[.,][0-9]{3} s\r\n", ""},
      // No amount: the stored one is read, and with none stored the layout's 10 is taken.
      {L"--optimize", 0, "Optimized 10 Mo in [0-9]+[.,][0-9]{3} s\r\n", ""},
      {L"--optimize=0", 2, "",
       "tavorix: bad amount '0' for --optimize \\(a whole number of MB from 1 to 134217727\\); "
       "see --help\r\n"},
  };
  for (const Expected& expected : kRuns) {
    const Finished run = runWithPipes(programPath, expected.arguments);
    check(run.started, "tavorix.exe starts with pipes for its output");
    if (!run.started) return 1;
    check(run.status == expected.status, "it ends with the status expected");
    check(std::regex_match(run.printed, std::regex(expected.printed)),
          "the standard output holds what is expected");
    check(std::regex_match(run.told, std::regex(expected.told)),
          "the error stream holds what is expected");
  }
  check(formsRunning() == 0, "no window was made");
  check(!settingsKeyExists(HKEY_LOCAL_MACHINE) && !settingsKeyExists(HKEY_CURRENT_USER),
        "no settings key was made");
  return 0;
}

int secondStart(const std::wstring& programPath, const std::wstring&) {
  Program first(programPath);
  HWND window = startedWindow(first);
  if (window == nullptr) return 1;
  checkHandsOver(programPath, window, "the hidden window of the first copy is shown in front");
  // Behind another window: one already in front would pass before the hand-over is handled,
  // and one hidden and shown again while it holds the X focus loses it, since Wine reads the
  // unmap's focus-out after the window is back in front and puts its desktop there (no window
  // manager gives the focus back to the prefix's unmanaged windows).
  {
    WindowInFront other;
    check(other.holdsTheFront(), "another window is in front");
    checkHandsOver(programPath, window, "a shown window behind another stays shown, in front");
  }
  check(chooseFromTrayMenu(first, window, "E", monitoringOff),
        "E picks \"&Enabled\": monitoring is off");
  check(becomesHidden(window), "the window is put away with monitoring off");
  check(trayTip() == L"Tavorix Disabled", "the icon's tip says so");
  // "&Maximize" alone would leave the window hidden while monitoring is off.
  checkHandsOver(programPath, window,
                 "with monitoring off, it is switched on and the window shown");
  checkCloseEnds(first, window, "WM_CLOSE then ends the first copy with status 0");
  return 0;
}

}  // namespace e2e
