// Win32 event loop: GetMessage/DispatchMessage with idle time once the queue is empty, and
// SetTimer; no accelerators.
#include "platform/win32/event_loop.h"

#include <stdexcept>
#include <string_view>

#include "platform/win32/shield.h"
#include "platform/win32/window_procedure.h"

namespace win32 {

namespace {

constexpr wchar_t kTimerWindowClass[] = L"TavorixTimers";

}  // namespace

class Win32TimerPeer : public platform::TimerPeer {
 public:
  Win32TimerPeer(Win32EventLoop& loop, std::function<void()> tick)
      : loop_(loop), id_(loop.nextTimerId_++) {
    state_.tick = std::move(tick);
    loop_.timers_[id_] = &state_;
  }
  ~Win32TimerPeer() override {
    stop();
    loop_.timers_.erase(id_);
  }

  bool start(unsigned intervalMs) override {
    // Setting an existing timer again restarts its count.
    running_ = SetTimer(loop_.timerWindow_.get(), id_, intervalMs, nullptr) != 0;
    return running_;
  }
  void stop() override {
    if (running_) KillTimer(loop_.timerWindow_.get(), id_);
    running_ = false;
  }

 private:
  Win32EventLoop& loop_;
  UINT_PTR id_;
  Win32EventLoop::TimerState state_;
  bool running_ = false;
};

Win32EventLoop::Win32EventLoop() {
  createMessageWindow<Win32EventLoop, &Win32EventLoop::timerWindow_, &Win32EventLoop::handle>(
      kTimerWindowClass, this);
  if (!timerWindow_) throw std::runtime_error("cannot create the timer window");
}

Win32EventLoop::~Win32EventLoop() {
  detachOwner(timerWindow_.get());
}

void Win32EventLoop::run() {
  quitRequested_ = false;
  MSG message;
  while (!quitRequested_) {
    MSG waiting;
    if (idle_ && PeekMessageW(&waiting, nullptr, 0, 0, PM_NOREMOVE) == 0) {
      // A copy: the handler may replace itself.
      const std::function<void()> idle = idle_;
      shielded(idle);
      rethrowKept();
      if (quitRequested_) break;
    }
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0 || got == -1) break;
    TranslateMessage(&message);
    DispatchMessageW(&message);
    rethrowKept();
  }
}

void Win32EventLoop::quit() {
  quitRequested_ = true;
  // Also ends a modal loop (a message box) that is open at the time.
  PostQuitMessage(0);
}

void Win32EventLoop::leaveModalLoops() {
  // Message boxes are dialogs of the thread: an OK box takes Cancel, a question No. A menu's loop
  // ends with EndMenu.
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM) -> BOOL {
        wchar_t name[16] = {};
        if (GetClassNameW(window, name, 16) != 0 && std::wstring_view(name) == L"#32770") {
          PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
          PostMessageW(window, WM_COMMAND, IDNO, 0);
        }
        return TRUE;
      },
      0);
  EndMenu();
}

std::unique_ptr<platform::TimerPeer> Win32EventLoop::createTimer(std::function<void()> tick) {
  return std::make_unique<Win32TimerPeer>(*this, std::move(tick));
}

void Win32EventLoop::timerDue(UINT_PTR id) {
  auto it = timers_.find(id);
  if (it == timers_.end()) return;
  // A copy: the tick may destroy its own timer.
  const std::function<void()> tick = it->second->tick;
  shielded(tick);
}

LRESULT Win32EventLoop::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_TIMER) return DefWindowProcW(timerWindow_.get(), message, wParam, lParam);
  timerDue(wParam);
  return 0;
}

}  // namespace win32
