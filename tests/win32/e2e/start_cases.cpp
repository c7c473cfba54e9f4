// The program's start, its main window as it is made, and its end by WM_CLOSE and by the end of
// the session.
#include <cstdio>
#include <cwchar>

#include "cases.h"
#include "check.h"
#include "program.h"

namespace e2e {

namespace {

constexpr wchar_t kCaption[] = L"CorvaneSoft - Tavorix 1.0";
constexpr int kClientWidth = 224;
constexpr int kClientHeight = 273;

// Expects a window nobody has shown yet, so it has to run before any press on the tray icon.
void checkLayout(HWND window) {
  check(!IsWindowVisible(window), "the main window is hidden");
  // Zeroed, so a caption that can't be read compares as an empty string and fails the check.
  wchar_t caption[128] = {};
  GetWindowTextW(window, caption, 128);
  check(std::wcscmp(caption, kCaption) == 0, "caption \"CorvaneSoft - Tavorix 1.0\"");
  RECT client = {};
  GetClientRect(window, &client);
  std::printf("client area %ld x %ld\n", client.right - client.left, client.bottom - client.top);
  // The client area leaves out the caption, the menu bar and the borders, so the figures don't
  // vary with their thickness.
  check(client.right - client.left == kClientWidth && client.bottom - client.top == kClientHeight,
        "client area 224 x 273");
  const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
  check((style & WS_MINIMIZEBOX) != 0 && (style & WS_SYSMENU) != 0, "system menu and minimise box");
  // Either bit alone fails this, since the mask keeps both and the result must be 0.
  check((style & (WS_MAXIMIZEBOX | WS_THICKFRAME)) == 0, "no maximise box, no sizing border");
  check(GetMenu(window) != nullptr, "a menu bar");
}

}  // namespace

int startAndClose(const std::wstring& programPath, const std::wstring&) {
  Program program(programPath);
  HWND window = startedWindow(program);
  if (window == nullptr) return 1;
  checkLayout(window);
  checkCloseEnds(program, window, "WM_CLOSE ends the program with status 0");
  return 0;
}

int endSession(const std::wstring& programPath, const std::wstring&) {
  Program program(programPath);
  HWND window = startedWindow(program);
  if (window == nullptr) return 1;
  // As the system asks: the query first, then the end, each answered in turn.
  DWORD_PTR answer = FALSE;
  // Returns 0 on a timeout or a failed send, so a hung program isn't taken for one that refused;
  // the program's own reply lands in answer.
  const LRESULT sent = SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF,
                                           SMTO_ABORTIFHUNG, kStepLimitMs, &answer);
  check(sent != 0 && answer != FALSE, "the end-of-session query is answered yes");
  DWORD_PTR ignored = 0;
  // TRUE says the session really ends. The result is dropped because the program may exit while
  // handling the message; its exit status decides below.
  SendMessageTimeoutW(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG,
                      kStepLimitMs, &ignored);
  checkEndsWithZero(program, "the end of the session ends the program with status 0");
  return 0;
}

}  // namespace e2e
