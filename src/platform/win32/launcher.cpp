// The Win32 launcher: the standard streams of a GUI program, the session's lock and hand-over,
// and both platforms.
//
// Implements: lines written to the standard handles the program inherited when they are valid
// (a redirection, a pipe, a scheduler's log), else to the console of the process that started
// it; the performance counter; Sleep; a named mutex in the session's namespace for the lock and
// a message-only window that a later start sends its hand-over to, answered before it is
// handled; the windowless platform on the memory, virtual memory, registry and system calls.
// Leaves out: any window, tray, event loop or shell in the windowless platform (they refuse).
#include <windows.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/common/windowless.h"
#include "platform/launcher.h"
#include "platform/win32/handles.h"
#include "platform/win32/memory_info.h"
#include "platform/win32/registry.h"
#include "platform/win32/system.h"
#include "platform/win32/system_error.h"
#include "platform/win32/text.h"
#include "platform/win32/virtual_memory.h"
#include "platform/win32/win32_platform.h"
#include "platform/win32/window_procedure.h"

namespace win32 {

namespace {

constexpr wchar_t kMutexName[] = L"Local\\Tavorix.OneCopy";
constexpr wchar_t kHandOverClass[] = L"TavorixHandOver";
constexpr UINT kHandOverMessage = WM_APP + 26;
// The hand-over window's answer when it has the request; 0, the answer of a window with no
// handler yet, tells the later start to try again.
constexpr LRESULT kHandOverTaken = 26;
// Long enough for a copy starting under load to get to its loop.
constexpr UINT kHandOverPatienceMs = 10000;

bool usable(HANDLE handle) {
  return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
         GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

// One standard stream: the inherited handle, else the starting process's console, found once.
class Stream {
 public:
  explicit Stream(DWORD which) : which_(which) {}

  void write(const std::string& line) {
    const HANDLE handle = target();
    if (handle == nullptr) return;  // nobody to read it
    const std::string text = line + "\r\n";
    DWORD mode = 0;
    if (GetConsoleMode(handle, &mode)) {
      // A console shows UTF-16 right whatever its code page.
      const std::wstring wide = toWide(text);
      DWORD written = 0;
      WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
      return;
    }
    DWORD written = 0;
    WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  }

 private:
  HANDLE target() {
    if (looked_) return handle_;
    looked_ = true;
    handle_ = GetStdHandle(which_);
    if (usable(handle_)) return handle_;
    handle_ = nullptr;
    // Started from a console without redirection: a GUI program has to join it to be heard.
    if (!AttachConsole(ATTACH_PARENT_PROCESS) && GetLastError() != ERROR_ACCESS_DENIED) {
      return nullptr;
    }
    owned_.reset(CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, 0, nullptr));
    if (owned_.get() != INVALID_HANDLE_VALUE) handle_ = owned_.get();
    return handle_;
  }

  DWORD which_;
  bool looked_ = false;
  HANDLE handle_ = nullptr;
  UniqueHandle owned_;
};

class Win32Console : public platform::Console {
 public:
  void writeOut(const std::string& line) override { out_.write(line); }
  void writeError(const std::string& line) override { error_.write(line); }
  std::uint64_t steadyMicroseconds() override {
    LARGE_INTEGER frequency;
    LARGE_INTEGER now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&now);
    return static_cast<std::uint64_t>(now.QuadPart / frequency.QuadPart * 1'000'000 +
                                      now.QuadPart % frequency.QuadPart * 1'000'000 /
                                          frequency.QuadPart);
  }
  void pause(unsigned milliseconds) override { Sleep(milliseconds); }

 private:
  Stream out_{STD_OUTPUT_HANDLE};
  Stream error_{STD_ERROR_HANDLE};
};

// The window is made with the lock, as the Linux socket is: a later start finds it while this
// copy is still starting, and its request waits there until the loop reads it.
class Win32SessionLock : public platform::SessionLock {
 public:
  explicit Win32SessionLock(UniqueHandle mutex) : mutex_(std::move(mutex)) {
    createMessageWindow<Win32SessionLock, &Win32SessionLock::window_, &Win32SessionLock::handle>(
        kHandOverClass, this);
    if (!window_) throwSystemError("cannot make the hand-over window", GetLastError());
  }
  // The window goes before the mutex, so that the window a later start finds is never a next
  // copy's.
  ~Win32SessionLock() override { stopListening(); }

  void listenForHandOver(std::function<void()> handOver) override {
    handOver_ = std::move(handOver);
  }

  // With the window gone, a later start finds none and asks for the lock again; a request still
  // waiting for this thread fails with the window.
  void stopListening() noexcept override {
    handOver_ = nullptr;
    detachOwner(window_.get());
    window_.reset();
  }

 private:
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != kHandOverMessage) return DefWindowProcW(window_.get(), message, wParam, lParam);
    if (!handOver_) return 0;
    // Answered first, so that the later start can end while this copy shows itself.
    ReplyMessage(kHandOverTaken);
    handOver_();
    return kHandOverTaken;
  }

  UniqueHandle mutex_;
  std::function<void()> handOver_;
  UniqueWindow window_;
};

class Win32Launcher : public platform::Launcher {
 public:
  platform::Console& console() override { return console_; }
  // No toolkit reads this program's command line here: every argument with two dashes is ours.
  std::vector<std::string> toolkitOptions() override { return {}; }

  std::unique_ptr<platform::SessionLock> lockSession() override {
    UniqueHandle mutex(CreateMutexW(nullptr, FALSE, kMutexName));
    const DWORD error = GetLastError();
    if (!mutex) throwSystemError("cannot make the session's lock", error);
    if (error == ERROR_ALREADY_EXISTS) return nullptr;
    return std::make_unique<Win32SessionLock>(std::move(mutex));
  }

  // Sent, not posted: a message posted to a copy whose loop has just ended would be lost with
  // its window, and this start would end with 0 and no program.
  void handOver() override {
    const HWND running = FindWindowExW(HWND_MESSAGE, nullptr, kHandOverClass, nullptr);
    // None: the holder is on its way out, and the caller asks for the lock again.
    if (running == nullptr) throw std::runtime_error("the running copy does not answer");
    // The running copy may then bring its window in front of ours.
    DWORD process = 0;
    GetWindowThreadProcessId(running, &process);
    AllowSetForegroundWindow(process);
    DWORD_PTR answer = 0;
    if (SendMessageTimeoutW(running, kHandOverMessage, 0, 0, SMTO_NORMAL, kHandOverPatienceMs,
                            &answer) == 0 ||
        answer != static_cast<DWORD_PTR>(kHandOverTaken)) {
      throw std::runtime_error("the running copy does not answer");
    }
  }

  std::unique_ptr<platform::Platform> createPlatform(
      const platform::AutoLaunchValue& autoLaunch,
      const std::vector<std::string>& toolkitArguments) override {
    // Windows has no toolkit options: every argument is ours, and a stray one is an error.
    if (!toolkitArguments.empty()) {
      throw std::invalid_argument("unknown argument " + toolkitArguments.front());
    }
    return platform::createNativePlatform(autoLaunch);
  }

  std::unique_ptr<platform::Platform> createWindowlessPlatform() override {
    return std::make_unique<platform::common::WindowlessPlatform<
        Win32MemoryInfo, Win32VirtualMemory, Win32Registry, Win32System>>();
  }

 private:
  Win32Console console_;
};

}  // namespace

}  // namespace win32

namespace platform {

std::unique_ptr<Launcher> createNativeLauncher() {
  return std::make_unique<win32::Win32Launcher>();
}

}  // namespace platform
