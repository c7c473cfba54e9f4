// The live monitor: the memory and CPU lines, the title and the tip follow the machine, the alarm
// level and the interval start and stop the passes, the regular check runs a pass only below its
// amount, and the figures are grouped with the user's digit grouping symbol.
#include <atomic>
#include <cstdio>
#include <functional>
#include <vector>

#include "cases.h"
#include "check.h"
#include "controls.h"
#include "figures.h"
#include "files.h"
#include "input.h"
#include "program.h"
#include "registry.h"
#include "tray.h"

namespace e2e {

namespace {

// One busy thread per processor, below everything else on a shared machine, until destroyed.
class BusyProcessors {
 public:
  BusyProcessors() {
    SYSTEM_INFO info = {};
    GetSystemInfo(&info);
    for (DWORD n = 0; n < info.dwNumberOfProcessors; ++n) {
      HANDLE thread = CreateThread(nullptr, 0, &spin, &spinning_, 0, nullptr);
      if (thread == nullptr) continue;
      SetThreadPriority(thread, THREAD_PRIORITY_IDLE);
      threads_.push_back(thread);
    }
  }
  ~BusyProcessors() {
    spinning_ = false;
    for (HANDLE thread : threads_) {
      WaitForSingleObject(thread, kStepLimitMs);
      CloseHandle(thread);
    }
  }
  BusyProcessors(const BusyProcessors&) = delete;
  BusyProcessors& operator=(const BusyProcessors&) = delete;

 private:
  static DWORD WINAPI spin(void* flag) {
    while (static_cast<std::atomic<bool>*>(flag)->load(std::memory_order_relaxed)) {
    }
    return 0;
  }
  std::atomic<bool> spinning_{true};
  std::vector<HANDLE> threads_;
};

// The user's digit grouping symbol set in the regional settings for as long as it lives, then
// given back as it was.
class GroupingSymbol {
 public:
  explicit GroupingSymbol(const wchar_t* symbol) {
    DWORD size = sizeof saved_;
    hadOwn_ = RegGetValueW(HKEY_CURRENT_USER, kInternational, L"sThousand", RRF_RT_REG_SZ, nullptr,
                           saved_, &size) == ERROR_SUCCESS;
    set_ = SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, symbol) != FALSE;
  }
  ~GroupingSymbol() {
    if (hadOwn_) {
      SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, saved_);
    } else {
      RegDeleteKeyValueW(HKEY_CURRENT_USER, kInternational, L"sThousand");
    }
  }
  GroupingSymbol(const GroupingSymbol&) = delete;
  GroupingSymbol& operator=(const GroupingSymbol&) = delete;
  bool set() const { return set_; }

 private:
  static constexpr wchar_t kInternational[] = L"Control Panel\\International";
  wchar_t saved_[16] = {};
  bool hadOwn_ = false;
  bool set_ = false;
};

bool tipIsFreeFigure() {
  return isFreeFigureText(trayTip());
}

bool tipIsOptimizing() {
  return trayTip() == L"Optimizing...";
}

// Whether the tip keeps to the condition for the whole stretch, read every 0.25 s.
bool tipKeeps(bool (*condition)(), DWORD stretchMs) {
  const ULONGLONG end = GetTickCount64() + stretchMs;
  while (GetTickCount64() < end) {
    if (!condition()) return false;
    Sleep(250);
  }
  return true;
}

// The shown window's Interval field switching the regular passes: 0 unchecks "&Free " (Auto)
// and 5 checks it again. A regular pass itself is not shown here: it takes as much as its
// threshold, which would have to lie above the machine's free memory.
void checkIntervalSwitch(HWND window) {
  HWND regularly = controlCaptioned(window, L"&Free ");
  check(regularly != nullptr && checkedIs(regularly, true), "\"&Free \" (regularly) is checked");
  if (regularly == nullptr) return;
  typeInto(window, fieldAt(window, kIntervalPlace), "0", "Interval reads 0");
  check(waitFor([&] { return checkedIs(regularly, false); }, kStepLimitMs),
        "an interval of 0 unchecks \"&Free \"");
  typeInto(window, fieldAt(window, kIntervalPlace), "5", "Interval reads 5");
  check(waitFor([&] { return checkedIs(regularly, true); }, kStepLimitMs),
        "an interval of 5 checks it again");
}

// Whether the memory line reads the free figure given within the step's limit.
bool memoryLineReadsFree(HWND window, long mb) {
  const std::wstring start = L"Free Physical Memory: " + std::to_wstring(mb) + L" / ";
  std::wstring line;
  const bool reads =
      waitFor([&] { return (line = memoryLine(window)).rfind(start, 0) == 0; }, kStepLimitMs);
  std::printf("memory line \"%ls\"\n", line.c_str());
  return reads;
}

// Whether the working set comes to hold the condition within the step's limit.
bool workingSetComesTo(const Program& program,
                       const std::function<bool(long now, long peak)>& condition) {
  return waitFor(
      [&] {
        long now = -1, peak = -1;
        return program.workingSetMb(now, peak) && condition(now, peak);
      },
      kStepLimitMs);
}

// Whether the memory line comes with its figures within the step's limit; line is the last read.
bool memoryLineShown(HWND window, std::wstring& line) {
  return waitFor([&] { return isMemoryLine(line = memoryLine(window)); }, kStepLimitMs);
}

}  // namespace

// The live monitor: the memory line, the title, the tip and the CPU line follow the machine, an
// alarm level above the free figure runs a pass every second, the interval switches Auto.
int monitor(const std::wstring& programPath, const std::wstring&) {
  const FreshSettings settings;
  Program program(programPath);
  HWND window = startedWindow(program);
  if (window == nullptr) return 1;
  long percent = -1;
  check(waitFor([&] { return cpuFigure(window, percent); }, kStepLimitMs),
        "the CPU line reads \"CPU usage: N%\"");
  std::wstring line;
  check(memoryLineShown(window, line), "the memory line reads \"Free Physical Memory: F / T Mo\"");
  check(isGroupedAs(line, userSeparator()),
        "both figures are grouped by threes with the user's separator, the total the system's");
  check(freeFigureMatches(window),
        "the free figure lies within 64 MB of GlobalMemoryStatusEx's in the same second");
  const std::wstring title = textOf(GetWindow(window, GW_OWNER));
  std::printf("title \"%ls\"\n", title.c_str());
  check(isFreeFigureText(title), "the title reads \"Tavorix = N Mo\"");
  std::wstring tip;
  check(waitFor([&] { return isFreeFigureText(tip = trayTip()); }, kStepLimitMs),
        "the tray tip reads \"Tavorix = N Mo\"");
  std::printf("tip \"%ls\"\n", tip.c_str());

  Sleep(1200);  // the first reading has no earlier sample to measure from
  long idle = -1;
  cpuFigure(window, idle);
  std::printf("CPU line at rest: %ld%%\n", idle);
  check(idle >= 0 && idle <= 100, "the CPU figure lies between 0 and 100");
  {
    BusyProcessors busy;
    long loaded = idle;
    // A machine already fully busy cannot show more.
    check(waitFor([&] { return cpuFigure(window, loaded) && (loaded > idle || loaded >= 99); },
                  kStepLimitMs),
          "the CPU line rises with every processor busy");
    std::printf("CPU line with every processor busy: %ld%%\n", loaded);
    check(loaded <= 100, "and stays at most 100");
  }

  checkShownInFront(window);
  typeInto(window, fieldAt(window, kRam3Place), "9999999", "RAM3 reads 9999999");
  check(waitFor(tipIsOptimizing, kStepLimitMs),
        "the tip reads \"Optimizing...\" after an alarm pass");
  // A pass every second keeps it so: without one the next tick writes the free figure.
  check(tipKeeps(tipIsOptimizing, 3000), "and keeps reading so, a pass running every second");
  typeInto(window, fieldAt(window, kRam3Place), "1", "RAM3 reads 1");
  check(waitFor(tipIsFreeFigure, kStepLimitMs) && tipKeeps(tipIsFreeFigure, 3000),
        "the alarm passes stop: the tip keeps the free figure");
  checkIntervalSwitch(window);
  checkCloseEnds(program, window, "WM_CLOSE ends the program with status 0");
  return 0;
}

// The regular check against free figures of the test's choosing, set in the file that stands for
// /proc/meminfo where the Wine programs run (tests/win32/with-meminfo): no pass while free memory
// lies above the amount to free, a pass of that amount every interval once it is below, each
// giving back what it took.
int regularPass(const std::wstring& programPath, const std::wstring& unixMeminfo) {
  const std::wstring meminfo = onDriveZ(unixMeminfo);
  check(setFreeMemory(meminfo, 400), "the test's meminfo reads 400 MB free");
  const FreshSettings settings;
  // 200 MB every second, the alarm off, and no CPU check that could hold the regular one back.
  storeMachineSetting(L"AutoOptimize", 200);
  storeMachineSetting(L"Interval", 1);
  storeMachineSetting(L"ExecuteAtAlarmLevel", DWORD{0});
  storeMachineSetting(L"CPUShow", DWORD{0});
  Program program(programPath);
  HWND window = startedWindow(program);
  if (window == nullptr) return 1;
  check(memoryLineReadsFree(window, 400), "the memory line reads 400 MB free");
  long before = -1, now = -1, peak = -1;
  check(program.workingSetMb(now, before), "the program's working set can be read");
  Sleep(3500);
  program.workingSetMb(now, peak);
  std::printf("peak working set %ld MB, %ld MB after 3.5 s at 400 MB free\n", before, peak);
  check(peak < before + 100, "no pass runs with 400 MB free");

  check(setFreeMemory(meminfo, 100), "the test's meminfo reads 100 MB free");
  check(memoryLineReadsFree(window, 100), "the memory line reads 100 MB free");
  check(workingSetComesTo(program, [&](long, long highest) { return highest >= before + 180; }),
        "a regular pass of 200 MB runs: the peak working set rises by 180 MB or more");
  // Between the passes of each second, the working set is down again.
  check(workingSetComesTo(program, [&](long current, long) { return current < before + 100; }),
        "the pass gives back what it took: the working set falls below 100 MB above its start");
  program.workingSetMb(now, peak);
  std::printf("working set %ld MB, peak %ld MB\n", now, peak);
  DWORD status = 0;
  check(!program.ended(0, status), "the program still runs");
  checkCloseEnds(program, window, "WM_CLOSE ends the program with status 0");
  return 0;
}

// The memory line grouped with the symbol the user chose, a symbol of several characters, one
// outside ASCII and none at all among them.
int grouping(const std::wstring& programPath, const std::wstring&) {
  struct Case {
    const char* what;
    const wchar_t* symbol;
  };
  static const Case cases[] = {
      {"a narrow no-break space (French)", L"\u202F"},
      {"a full stop (German)", L"."},
      {"a right single quote (Swiss)", L"\u2019"},
      {"two characters", L"\u00A0'"},
  };
  const FreshSettings settings;
  for (const Case& c : cases) {
    std::printf("grouping symbol: %s\n", c.what);
    GroupingSymbol symbol(c.symbol);
    check(symbol.set() && userSeparator() == c.symbol, "the system gives the symbol set");
    Program program(programPath);
    HWND window = startedWindow(program);
    if (window == nullptr) return 1;
    std::wstring line;
    check(memoryLineShown(window, line), "the memory line has its figures");
    check(isGroupedAs(line, c.symbol), "both figures are grouped by threes with the symbol");
    checkCloseEnds(program, window, "WM_CLOSE ends the program with status 0");
  }
  return 0;
}

}  // namespace e2e
