// The driver's cases, one a line as E2E_CASE(NAME, FUNCTION, WRAPPER, FILE); main.cpp makes its
// table of them, and tests/win32/CMakeLists.txt registers each as the test e2e.NAME, so keep
// each on one line as written here.
//   WRAPPER  a script beside with-display that the Wine programs run under, with its arguments,
//            given FILE after them ("": none)
//   FILE     a file in the build folder, given to the case after its name ("": none)
E2E_CASE("start-and-close", startAndClose, "", "")
E2E_CASE("end-session", endSession, "", "")
E2E_CASE("tray", tray, "", "")
E2E_CASE("tray-recreated", trayRecreated, "", "")
E2E_CASE("mnemonics", mnemonics, "", "")
E2E_CASE("settings", settingsSurviveARestart, "", "")
E2E_CASE("bad-setting", badSetting, "", "")
E2E_CASE("autolaunch", autoLaunch, "", "")
E2E_CASE("user-settings", userSettings, "", "")
E2E_CASE("machine-autolaunch", machineAutoLaunch, "", "")
E2E_CASE("place-off-screen", placeOffScreen, "", "")
E2E_CASE("monitor", monitor, "", "")
E2E_CASE("grouping", grouping, "", "")
E2E_CASE("exit-item", exitItem, "", "")
E2E_CASE("maximize-item", maximizeItem, "", "")
E2E_CASE("restart-question", restartQuestion, "", "")
E2E_CASE("spin-arrows", spinArrows, "", "")
E2E_CASE("status-output", statusOutput, "", "")
E2E_CASE("optimize-output", optimizeOutput, "", "")
E2E_CASE("second-start", secondStart, "", "")
E2E_CASE("start-while-holder-ends", startWhileHolderEnds, "", "")
// The link label, hovered and clicked: the link reaches the stand-in for the desktop's opener
// through Wine's browser, which writes what it was given to FILE.
E2E_CASE("link-label", linkLabel, "with-opener", "link-label-opened")
// The window shown from the tray, for the README (copied to docs/win32-window.png by hand).
E2E_CASE("screenshot", screenshot, "", "win32-window.png")
// The window at 96 dpi and at 120, 144 or 192, then told by WM_DPICHANGED of a screen of 96.
// These cases set the prefix's dpi for the programs they start and set it back as they end.
E2E_CASE("dpi-120", dpiLayout120, "", "")
E2E_CASE("dpi-144", dpiLayout144, "", "")
E2E_CASE("dpi-192", dpiLayout192, "", "")
// The tray's picture at the small icon size of the dpi, drawn at that size: the session (Wine's
// notification area with it) starts at the dpi, which is set back after.
E2E_CASE("tray-icon-size-96", trayIconSize, "with-dpi 96", "")
E2E_CASE("tray-icon-size-144", trayIconSize, "with-dpi 144", "")
E2E_CASE("tray-icon-size-192", trayIconSize, "with-dpi 192", "")
// The tray's menu at 192 dpi, its pictures at the small icon size, and again after a WM_DPICHANGED
// of 96; the tray's picture drawn again at each dpi the window is told of. The session starts at
// 192 dpi, which is set back after.
E2E_CASE("menu-pictures-192", menuPicturesAtDpi, "with-dpi 192", "")
E2E_CASE("tray-after-dpi-change", trayAfterDpiChange, "with-dpi 192", "")
// The link label hovered and clicked at 192 dpi.
E2E_CASE("link-label-192", linkLabelAt192, "with-opener", "link-label-192-opened")
// The window at 192 dpi, for the README beside the one at 96 (docs/win32-window-192.png).
E2E_CASE("screenshot-192", screenshotAt192, "", "win32-window-192.png")
// The regular check against free figures the driver writes to FILE, which the Wine programs
// see as /proc/meminfo.
E2E_CASE("regular-pass", regularPass, "with-meminfo", "regular-pass-meminfo")
// "Optimize" of 70,000 kept through an Exit and a restart, on a machine of 100 GB: the total that
// the Wine programs see is FILE's MemTotal, which the driver writes.
E2E_CASE("amount-above-16-bits", amountAbove16Bits, "with-meminfo", "amount-above-16-bits-meminfo")
