// End-to-end driver of tavorix.exe under Wine: starts the program, finds its main window by class
// name and acts as the system and the user would, through window messages.
//   e2e_driver PROGRAM.exe start-and-close | end-session | tray | tray-recreated | mnemonics |
//              settings | bad-setting | autolaunch | user-settings | machine-autolaunch |
//              monitor | grouping | exit-item | maximize-item | spin-arrows |
//              restart-question [FILE.png] | screenshot FILE.png | link-label OPENED |
//              regular-pass MEMINFO
// (OPENED: the Unix path the stand-in for the desktop's opener writes the link it was given to;
// MEMINFO: the Unix path of the file that stands for /proc/meminfo where the programs run)
// Prints what it checks; exits 0 when every check held.
#include <cstdio>
#include <string>

#include "cases.h"
#include "check.h"

namespace {

struct NamedCase {
  const wchar_t* name;
  e2e::CaseFunction run;
  // Whether the case must be given its file after its name.
  bool needsFile;
};

constexpr NamedCase kCases[] = {
    {L"start-and-close", e2e::startAndClose, false},
    {L"end-session", e2e::endSession, false},
    {L"tray", e2e::tray, false},
    {L"tray-recreated", e2e::trayRecreated, false},
    {L"mnemonics", e2e::mnemonics, false},
    {L"settings", e2e::settingsSurviveARestart, false},
    {L"bad-setting", e2e::badSetting, false},
    {L"autolaunch", e2e::autoLaunch, false},
    {L"user-settings", e2e::userSettings, false},
    {L"machine-autolaunch", e2e::machineAutoLaunch, false},
    {L"monitor", e2e::monitor, false},
    {L"grouping", e2e::grouping, false},
    {L"exit-item", e2e::exitItem, false},
    {L"maximize-item", e2e::maximizeItem, false},
    {L"restart-question", e2e::restartQuestion, false},
    {L"spin-arrows", e2e::spinArrows, false},
    {L"link-label", e2e::linkLabel, true},
    {L"screenshot", e2e::screenshot, true},
    {L"regular-pass", e2e::regularPass, true},
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: e2e_driver PROGRAM.exe CASE [FILE]\n");
    return 2;
  }
  const std::wstring which = argv[2];
  const std::wstring file = argc == 4 ? argv[3] : L"";
  for (const NamedCase& c : kCases) {
    if (which != c.name || (c.needsFile && file.empty())) continue;
    const int broken = c.run(argv[1], file);
    std::fflush(stdout);
    return broken != 0 || !e2e::allChecksHeld() ? 1 : 0;
  }
  std::fprintf(stderr, "e2e_driver: unknown case\n");
  return 1;
}
