// The main form: every control, timer, menu and image list of the program, and the handlers that
// give them their behaviour. The handlers live in the files of their subsystems, named beside each
// group below.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "heap/pass_heap.h"
#include "platform/memory.h"
#include "platform/tray.h"
#include "toolkit/application.h"
#include "toolkit/button.h"
#include "toolkit/check_box.h"
#include "toolkit/form.h"
#include "toolkit/icon.h"
#include "toolkit/image_list.h"
#include "toolkit/label.h"
#include "toolkit/menu.h"
#include "toolkit/panel.h"
#include "toolkit/registry.h"
#include "toolkit/spin_edit.h"
#include "toolkit/timer.h"
#include "ui/labelurl/label_url.h"

class TForm1 : public toolkit::Form {
 public:
  // The handlers' signatures name these as the stored layout's events do.
  using Component = toolkit::Component;
  using CloseAction = toolkit::CloseAction;

  // Applies the stored layout, then runs FormCreate (ui/main_form.cpp).
  explicit TForm1(toolkit::Application& application);
  ~TForm1() override;

  // Components in the order of the stored layout; a panel comes before what sits on it.
  TLabelURL EMail;
  TLabelURL LabelURL1;
  toolkit::Label Label1;
  toolkit::Panel Panel1;
  toolkit::Label Label3;
  toolkit::Label Label4;
  toolkit::Label Label5;
  toolkit::Label Label2;
  toolkit::CheckBox Auto;
  toolkit::CheckBox ALevel;
  toolkit::SpinEdit RAM3;
  toolkit::SpinEdit RAM4;
  toolkit::Button Optimiser;
  toolkit::SpinEdit RAM1;
  toolkit::SpinEdit RAM2;
  toolkit::SpinEdit Interval;
  toolkit::Button Cacher;
  toolkit::Panel Panel2;
  toolkit::Label Label6;
  toolkit::Label Label7;
  toolkit::CheckBox CPUAuto;
  toolkit::SpinEdit CPU;
  toolkit::CheckBox CPUShow;
  toolkit::Timer Timer1;
  toolkit::Timer Timer2;
  toolkit::Timer Timer3;

  toolkit::PopupMenu Menu;
  toolkit::MenuItem Agrandir;
  toolkit::MenuItem Disable;
  toolkit::MenuItem RestartWindows1;
  toolkit::MenuItem N1;
  toolkit::MenuItem Optimise;
  toolkit::MenuItem Regularly;
  toolkit::MenuItem AtAlarmLevel;
  toolkit::MenuItem Sep;
  toolkit::MenuItem Quit;

  toolkit::ImageList ImageList1;

  toolkit::MainMenu MainMenu1;
  toolkit::MenuItem Plus1;
  toolkit::MenuItem Autorun1;
  toolkit::MenuItem RW;
  toolkit::MenuItem Disable2;
  toolkit::MenuItem Exit1;

  // Program-wide state, living as long as the form.
  std::uint8_t MonitoringEnabled = 0;
  std::unique_ptr<toolkit::Icon> TrayGlyph;
  platform::MemoryStatus MemorySnapshot;
  std::int32_t TotalPhysMB = 0;
  std::int32_t FreePhysMB = 0;

  // Lifecycle (app/lifecycle.cpp).
  void FormCreate(Component& Sender);
  void FormClose(Component& Sender, CloseAction& Action);

  // The stored settings (settings/settings_store.cpp) and the auto-launch entry
  // (settings/auto_launch.cpp). The two loads share one registry object.
  void LoadAutoLaunchMark(toolkit::Registry& registry);
  void Autorun1Click(Component& Sender);
  void LoadSettings(toolkit::Registry& registry);
  void SaveSettings();

  // The optimisation pass; the sender selects the amount (app/optimiser.cpp).
  void OptimiserClick(Component& Sender);

  // The triggers: the three timers (app/triggers.cpp) and the switches that keep boxes, marks and
  // timers in step (app/trigger_switches.cpp).
  void Timer1Timer(Component& Sender);
  void Timer2Timer(Component& Sender);
  void Timer3Timer(Component& Sender);
  void AutoClick(Component& Sender);
  void ALevelClick(Component& Sender);
  void IntervalChange(Component& Sender);
  void CPUShowClick(Component& Sender);
  void RegularlyClick(Component& Sender);
  void AtAlarmLevelClick(Component& Sender);

  // Window handlers (ui/main_form.cpp).
  void CacherClick(Component& Sender);

  // Menu commands (ui/commands.cpp).
  void AgrandirClick(Component& Sender);
  void OptimiseClick(Component& Sender);
  void RestartWindows1Click(Component& Sender);
  void RWClick(Component& Sender);
  void QuitClick(Component& Sender);
  void Exit1Click(Component& Sender);

  // A later start of the program handed over to this copy: monitoring on (as a left click on
  // the crossed-out icon does), then the window in front (as "&Maximize" does) (ui/hand_over.cpp).
  void showForHandOver();

  // The tray icon and the monitoring switch (ui/tray_icon.cpp).
  void AddTrayIcon();
  void RefreshTrayIcon(std::int32_t figure);
  void DeleteTrayIcon();
  void TrayCallback(std::uint32_t mouseMessage);
  void DisableClick(Component& Sender);
  void Disable2Click(Component& Sender);
  platform::TrayIconRecord TrayIconData;

  void nativeTrayCallback(std::uint32_t mouseMessage) override;
  void nativeTrayRecreated() override;
  void nativeTrayMissing() override;
  void nativeTrayDocked() override;

 private:
  void loadLayout();          // ui/main_form_layout.cpp
  void bindEvents();          // ui/main_form.cpp
  void takeMemorySnapshot();  // app/lifecycle.cpp
  // TotalPhysMB from the snapshot, and the amount fields' upper bound with it (app/lifecycle.cpp).
  void boundAmountsByTotal();
  // Timer1's interval from the Interval field (app/triggers.cpp).
  unsigned regularIntervalMs() const;
  // Both restart items: the system is asked only after a Yes (ui/commands.cpp).
  void restartAfterConfirmation();
  // Hides the window for the tray icon to bring back; with no notification area to show the icon
  // in, the window stays shown, since nothing else could bring it back (ui/tray_icon.cpp).
  void putAway();
  // With no notification area: the window is shown, and the first time also why
  // (ui/tray_icon.cpp).
  void stayInWindow();
  // Draws the program's icon and the images of ImageList1 for the notification area's size as
  // the system tells it now; false when they are drawn for it already (ui/tray_icon.cpp).
  bool drawTrayPictures();
  // After a change of the window's scale: the pictures drawn for the area's new size, and the
  // icon given the same picture at it; nothing else of the icon changes (ui/tray_icon.cpp).
  void redrawTrayPictures();
  // Copies image index of ImageList1 into TrayGlyph and puts its handle into the icon's record.
  void showTrayImage(int index);

  PassHeap passHeap_;
  // From the add at the end of FormCreate to the delete in FormClose.
  bool trayIconAdded_ = false;
  // From the report that no notification area holds the icon to the report (or the icon's first
  // event) that one docked it.
  bool trayMissing_ = false;
  // The user was told once in this run why the window stays.
  bool trayMissingTold_ = false;
  // The program's own icon, shown in the tray while free memory is above 32 MB.
  toolkit::Icon applicationIcon_;
  // The sides the tray's pictures are drawn at, and the image of ImageList1 last put in TrayGlyph.
  std::vector<int> traySizes_;
  int trayGlyphImage_ = 0;
};

// The tray icon's callback message; the mouse messages it carries are platform/tray.h's.
inline constexpr std::uint32_t TrayCallbackMessage = 0x0400 + 100;

// The "Optimize" amount's field: its lower bound and the value of the stored layout.
inline constexpr int kOptimizeAmountMinMB = 1;
inline constexpr int kOptimizeAmountDefaultMB = 10;

// The fixed caption of the main form.
inline constexpr const char* kMainFormCaption = "CorvaneSoft - Tavorix 1.0";
