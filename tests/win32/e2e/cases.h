// The end-to-end cases, by subject. Each starts the program at programPath as often as it needs
// and returns non-zero when it could not go on; file is the one given after the case's name,
// empty where none was.
#pragma once

#include <string>

namespace e2e {

using CaseFunction = int (*)(const std::wstring& programPath, const std::wstring& file);

// start_cases.cpp
int startAndClose(const std::wstring& programPath, const std::wstring& file);
int endSession(const std::wstring& programPath, const std::wstring& file);

// tray_cases.cpp
int tray(const std::wstring& programPath, const std::wstring& file);
int trayRecreated(const std::wstring& programPath, const std::wstring& file);

// settings_cases.cpp
int settingsSurviveARestart(const std::wstring& programPath, const std::wstring& file);
int amountAbove16Bits(const std::wstring& programPath, const std::wstring& unixMeminfo);
int badSetting(const std::wstring& programPath, const std::wstring& file);
int autoLaunch(const std::wstring& programPath, const std::wstring& file);
int userSettings(const std::wstring& programPath, const std::wstring& file);
int machineAutoLaunch(const std::wstring& programPath, const std::wstring& file);
int placeOffScreen(const std::wstring& programPath, const std::wstring& file);

// monitor_cases.cpp
int monitor(const std::wstring& programPath, const std::wstring& file);
int grouping(const std::wstring& programPath, const std::wstring& file);
int regularPass(const std::wstring& programPath, const std::wstring& unixMeminfo);

// command_line_cases.cpp
int statusOutput(const std::wstring& programPath, const std::wstring& file);
int optimizeOutput(const std::wstring& programPath, const std::wstring& file);
int secondStart(const std::wstring& programPath, const std::wstring& file);
int startWhileHolderEnds(const std::wstring& programPath, const std::wstring& file);

// menu_cases.cpp
int mnemonics(const std::wstring& programPath, const std::wstring& file);
int exitItem(const std::wstring& programPath, const std::wstring& file);
int maximizeItem(const std::wstring& programPath, const std::wstring& file);
int restartQuestion(const std::wstring& programPath, const std::wstring& picture);

// link_label_case.cpp
int linkLabel(const std::wstring& programPath, const std::wstring& unixOpened);

// spin_arrows_case.cpp
int spinArrows(const std::wstring& programPath, const std::wstring& file);

// tray_icon_size_case.cpp
int trayIconSize(const std::wstring& programPath, const std::wstring& file);

// dpi_cases.cpp
int dpiLayout120(const std::wstring& programPath, const std::wstring& file);
int dpiLayout144(const std::wstring& programPath, const std::wstring& file);
int dpiLayout192(const std::wstring& programPath, const std::wstring& file);
int linkLabelAt192(const std::wstring& programPath, const std::wstring& unixOpened);
int screenshotAt192(const std::wstring& programPath, const std::wstring& picture);

// scaled_pictures_cases.cpp
int menuPicturesAtDpi(const std::wstring& programPath, const std::wstring& picture);
int trayAfterDpiChange(const std::wstring& programPath, const std::wstring& file);

// screenshot_case.cpp
int screenshot(const std::wstring& programPath, const std::wstring& picture);

}  // namespace e2e
