#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "program_fixture.h"
#include "ui/dial_icon.h"
#include "ui/tray_images.h"

namespace {

class TrayIcon : public ProgramFixture {
 protected:
  // Returns with the window visible, whereas start() alone leaves it hidden.
  TForm1& startInTray() {
    TForm1& f = start();
    f.show();  // so that the switch can be seen hiding it
    return f;
  }

  const platform::TrayIconRecord& shown() const { return fake.trayArea.shown(); }
  std::string tip() const { return shown().szTip; }
  // The picture the tray shows, through the icon handle in the record.
  const platform::Image& picture() const {
    // The cast is valid only because icon handles on the fake platform point to FakeIcon objects;
    // a null or foreign handle must not get here.
    return static_cast<const fake::FakeIcon*>(shown().hIcon)->image;
  }
  // Hands the message straight to the form's listener, as the notification area would. 0x0201 is
  // the left press and 0x0204 the right press.
  void press(std::uint32_t mouseMessage) {
    fake.windows.form().listener->nativeTrayCallback(mouseMessage);
  }
};

TEST_F(TrayIcon, AddedLastAtStartWithTheApplicationIconAndTitle) {
  TForm1& f = start();
  ASSERT_TRUE(fake.trayArea.present());
  ASSERT_EQ(fake.trayArea.calls.size(), 1u);
  EXPECT_EQ(fake.trayArea.calls[0].op, platform::TrayOp::Add);
  const platform::TrayIconRecord& record = shown();
  EXPECT_EQ(record.cbSize, sizeof(void*) == 8 ? 104u : 88u);
  EXPECT_EQ(record.hWnd, f.handle());
  EXPECT_EQ(record.uID, 1u);
  EXPECT_EQ(record.uFlags, 7u);
  EXPECT_EQ(record.uCallbackMessage, TrayCallbackMessage);
  EXPECT_EQ(tip(), "Tavorix");
  EXPECT_EQ(picture(), tavorix::dialIcon(16));
}

struct FigureCase {
  std::int32_t figure;
  int image;  // -1: the application icon
};

class TrayRefresh : public TrayIcon, public ::testing::WithParamInterface<FigureCase> {};

TEST_P(TrayRefresh, ShowsTheFigureUpTo32AndTheApplicationIconAbove) {
  TForm1& f = start();
  application->setTitle("Tavorix = 32 Mo");
  f.RefreshTrayIcon(GetParam().figure);
  EXPECT_EQ(fake.trayArea.calls.back().op, platform::TrayOp::Modify);
  EXPECT_EQ(tip(), "Tavorix = 32 Mo");
  if (GetParam().image < 0) {
    EXPECT_EQ(picture(), tavorix::dialIcon(16));
  } else {
    EXPECT_EQ(picture(), tavorix::trayImage(GetParam().image));
  }
}

// Figures below 0 use picture 0, even the smallest integer. 33 matters most: the list does hold a
// picture 33, the crossed-out dial, so a figure used as an index without the limit of 32 would
// show monitoring as switched off.
INSTANTIATE_TEST_SUITE_P(Boundaries, TrayRefresh,
                         ::testing::Values(FigureCase{INT32_MIN, 0}, FigureCase{-1, 0},
                                           FigureCase{0, 0}, FigureCase{5, 5}, FigureCase{6, 6},
                                           FigureCase{32, 32}, FigureCase{33, -1},
                                           FigureCase{4096, -1}));

// The status tick refreshes the icon every second; only what changed reaches the notification
// area, so that it does not redraw the same icon each second.
TEST_F(TrayIcon, ARefreshPassesOnOnlyWhatChanged) {
  TForm1& f = start();
  constexpr std::uint32_t kIcon = platform::kTrayFlagIcon;
  constexpr std::uint32_t kTip = platform::kTrayFlagTip;
  struct Tick {
    const char* title;
    std::int32_t figure;
    std::uint32_t parts;  // 0: nothing reaches the notification area
  };
  const Tick ticks[] = {
      {"Tavorix = 5 Mo", 5, kIcon | kTip}, {"Tavorix = 5 Mo", 5, 0},
      {"Tavorix = 6 Mo", 5, kTip},         {"Tavorix = 6 Mo", 6, kIcon},
      {"Tavorix = 6 Mo", 40, kIcon},       {"Tavorix = 6 Mo", 41, 0},
      {"Tavorix = 6 Mo", 6, kIcon},        {"Tavorix = 6 Mo", 6, 0},
  };
  for (const Tick& tick : ticks) {
    SCOPED_TRACE(std::string(tick.title) + " at " + std::to_string(tick.figure));
    fake.trayArea.passedOn.clear();
    application->setTitle(tick.title);
    f.RefreshTrayIcon(tick.figure);
    if (tick.parts == 0) {
      EXPECT_TRUE(fake.trayArea.passedOn.empty());
    } else {
      ASSERT_EQ(fake.trayArea.passedOn.size(), 1u);
      EXPECT_EQ(fake.trayArea.passedOn[0].op, platform::TrayOp::Modify);
      EXPECT_EQ(fake.trayArea.passedOn[0].record.uFlags, tick.parts);
    }
    EXPECT_EQ(tip(), tick.title);
    if (tick.figure > 32) {
      EXPECT_EQ(picture(), tavorix::dialIcon(16));
    } else {
      EXPECT_EQ(picture(), tavorix::trayImage(tick.figure));
    }
  }
}

// A new notification area holds nothing of what the old one was sent.
TEST_F(TrayIcon, ARefreshInANewNotificationAreaReachesItUntilTheIconIsAddedAgain) {
  TForm1& f = start();
  application->setTitle("Tavorix = 5 Mo");
  f.RefreshTrayIcon(5);
  fake.trayArea.restartShell();
  fake.trayArea.passedOn.clear();
  // Title and figure are the same as before the restart, so a comparison with what was last sent
  // would find nothing to send. The refresh must instead notice that the area is new and send the
  // whole record. The area refuses the change because it holds no icon yet.
  f.RefreshTrayIcon(5);
  ASSERT_EQ(fake.trayArea.passedOn.size(), 1u);
  EXPECT_EQ(fake.trayArea.passedOn[0].record.uFlags, 7u) << "whole, for the area to refuse it";
  EXPECT_FALSE(fake.trayArea.present());
  // This event, not the refresh, adds the icon again, with the current title and picture. From
  // then on comparing works as before, and the same refresh sends nothing.
  fake.windows.form().listener->nativeTrayRecreated();
  ASSERT_TRUE(fake.trayArea.present());
  EXPECT_EQ(tip(), "Tavorix = 5 Mo");
  EXPECT_EQ(picture(), tavorix::trayImage(5));
  fake.trayArea.passedOn.clear();
  f.RefreshTrayIcon(5);
  EXPECT_TRUE(fake.trayArea.passedOn.empty());
}

TEST_F(TrayIcon, TipTakesAtMost63BytesAndWholeCharacters) {
  TForm1& f = start();
  // The tip field holds 64 bytes with its terminating zero, which leaves 63 for text. The figure
  // stays at 100 throughout, so only the tip differs between the three cases.
  application->setTitle(std::string(80, 'x'));
  f.RefreshTrayIcon(100);
  EXPECT_EQ(tip(), std::string(63, 'x'));
  application->setTitle(std::string(62, 'x') + "é");  // the 63rd byte starts a 2-byte letter
  // 62 letters and the 2-byte one make 64 bytes. Cutting at 63 would leave half a character, so
  // the whole letter is dropped and 62 bytes remain.
  f.RefreshTrayIcon(100);
  EXPECT_EQ(tip(), std::string(62, 'x'));
  application->setTitle(std::string(61, 'x') + "é");  // the letter fits whole
  f.RefreshTrayIcon(100);
  EXPECT_EQ(tip(), std::string(61, 'x') + "é");
}

TEST_F(TrayIcon, SwitchingOffStopsEverythingAndCrossesTheIconOut) {
  TForm1& f = startInTray();
  f.DisableClick(f.Disable);
  EXPECT_FALSE(f.Disable.checked());
  EXPECT_FALSE(f.Timer1.enabled());
  EXPECT_FALSE(f.Timer2.enabled());
  EXPECT_FALSE(f.Timer3.enabled());
  for (toolkit::MenuItem* item : {&f.Agrandir, &f.Optimise, &f.AtAlarmLevel, &f.Regularly}) {
    EXPECT_FALSE(item->enabled()) << item->name();
  }
  // The exit item must stay usable when the other items are greyed, or the program could not be
  // left from its menu.
  EXPECT_TRUE(f.Quit.enabled());
  EXPECT_FALSE(f.visible());
  EXPECT_EQ(tip(), "Tavorix Disabled");
  EXPECT_EQ(picture(), tavorix::trayImage(33));
  EXPECT_EQ(f.MonitoringEnabled, 0);
}

// A notification area of a scaled screen gets its pictures drawn at its size: the dial at start,
// the figures, the crossed-out dial.
TEST_F(TrayIcon, ThePicturesAreDrawnAtTheSizeTheNotificationAreaShows) {
  fake.windows.trayIconPixels = 24;
  TForm1& f = startInTray();
  EXPECT_EQ(picture(), tavorix::dialIcon(24));
  fake.memoryInfo.set(512 * kMiB, 20 * kMiB);
  fake.advance(1000);
  EXPECT_EQ(picture(), tavorix::trayImage(20, 24));
  f.DisableClick(f.Disable);
  EXPECT_EQ(picture(), tavorix::trayImage(33, 24));
}

// A notification area that picks a size among several is offered each picture at the area's own
// size first and at the usual panel sizes, each drawn at its size; one that shows a single size
// gets that one alone.
struct OfferedSizesCase {
  int shown;
  bool picks;
  std::vector<int> sizes;
};

class OfferedTraySizes : public TrayIcon, public ::testing::WithParamInterface<OfferedSizesCase> {
 protected:
  const std::vector<platform::Image>& offered() const {
    return static_cast<const fake::FakeIcon*>(shown().hIcon)->sizes;
  }
  template <typename Draw>
  std::vector<platform::Image> drawn(Draw draw) const {
    std::vector<platform::Image> images;
    for (int size : GetParam().sizes) images.push_back(draw(size));
    return images;
  }
};

TEST_P(OfferedTraySizes, EachPictureIsDrawnAtEverySizeOffered) {
  fake.windows.trayIconPixels = GetParam().shown;
  fake.windows.trayPicksSize = GetParam().picks;
  TForm1& f = startInTray();
  EXPECT_EQ(offered(), drawn([](int size) { return tavorix::dialIcon(size); }));
  fake.memoryInfo.set(512 * kMiB, 20 * kMiB);
  fake.advance(1000);
  EXPECT_EQ(offered(), drawn([](int size) { return tavorix::trayImage(20, size); }));
  f.DisableClick(f.Disable);
  EXPECT_EQ(offered(), drawn([](int size) { return tavorix::trayImage(33, size); }));
}

INSTANTIATE_TEST_SUITE_P(Areas, OfferedTraySizes,
                         ::testing::Values(OfferedSizesCase{16, true, {16, 22, 24, 32, 48, 64}},
                                           OfferedSizesCase{32, true, {32, 16, 22, 24, 48, 64}},
                                           OfferedSizesCase{40, true, {40, 16, 22, 24, 32, 48, 64}},
                                           OfferedSizesCase{24, false, {24}}),
                         [](const ::testing::TestParamInfo<OfferedSizesCase>& info) {
                           return "Shown" + std::to_string(info.param.shown) +
                                  (info.param.picks ? "Picked" : "Alone");
                         });

// The window moved to a screen of another scale: the icon is given the picture it showed, drawn
// at the notification area's new size (and at the offered ones where the area picks), and
// nothing else of it changes; a change that leaves the size as it was sends nothing.
struct ScaleChangeCase {
  const char* name;
  std::function<void(TForm1&)> before;  // what the tray shows when the scale changes
  int image;                            // -1: the application icon
  bool picks;
  std::vector<int> sizesAfter;
};

void PrintTo(const ScaleChangeCase& c, std::ostream* out) {
  *out << c.name;
}

class TrayAfterScaleChange : public TrayIcon,
                             public ::testing::WithParamInterface<ScaleChangeCase> {
 protected:
  std::vector<platform::Image> expected(const std::vector<int>& sizes) const {
    std::vector<platform::Image> images;
    for (int size : sizes) {
      images.push_back(GetParam().image < 0 ? tavorix::dialIcon(size)
                                            : tavorix::trayImage(GetParam().image, size));
    }
    return images;
  }
  const std::vector<platform::Image>& offered() const {
    return static_cast<const fake::FakeIcon*>(shown().hIcon)->sizes;
  }
};

TEST_P(TrayAfterScaleChange, TheIconShowsTheSamePictureAtTheNewSizeAndNothingElseChanges) {
  const ScaleChangeCase& c = GetParam();
  fake.windows.trayPicksSize = c.picks;
  TForm1& f = startInTray();
  application->setTitle("Tavorix = 20 Mo");
  c.before(f);
  const platform::TrayIconRecord before = shown();
  const bool wasVisible = f.visible();
  const std::uint8_t wasMonitoring = f.MonitoringEnabled;

  fake.trayArea.passedOn.clear();
  fake.windows.changeScale(32);
  ASSERT_EQ(fake.trayArea.passedOn.size(), 1u);
  EXPECT_EQ(fake.trayArea.passedOn[0].op, platform::TrayOp::Modify);
  EXPECT_EQ(fake.trayArea.passedOn[0].record.uFlags, platform::kTrayFlagIcon) << "the icon alone";
  EXPECT_EQ(offered(), expected(c.sizesAfter));
  EXPECT_EQ(picture(), expected({32}).front());
  EXPECT_EQ(std::string(shown().szTip), std::string(before.szTip));
  EXPECT_EQ(shown().hWnd, before.hWnd);
  EXPECT_EQ(shown().uID, before.uID);
  EXPECT_EQ(shown().uCallbackMessage, before.uCallbackMessage);
  EXPECT_EQ(f.visible(), wasVisible);
  EXPECT_EQ(f.MonitoringEnabled, wasMonitoring);

  fake.trayArea.passedOn.clear();
  fake.windows.changeScale(32);
  EXPECT_TRUE(fake.trayArea.passedOn.empty()) << "the same size again";

  // Back at the first scale, the next refresh still finds its images at the size shown.
  fake.windows.changeScale(16);
  EXPECT_EQ(picture(), expected({16}).front());
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, TrayAfterScaleChange,
    ::testing::Values(
        ScaleChangeCase{"ApplicationIcon", [](TForm1&) {}, -1, false, {32}},
        ScaleChangeCase{"RedFigure", [](TForm1& f) { f.RefreshTrayIcon(5); }, 5, false, {32}},
        ScaleChangeCase{"GreenFigure", [](TForm1& f) { f.RefreshTrayIcon(20); }, 20, false, {32}},
        ScaleChangeCase{"AboveThirtyTwo",
                        [](TForm1& f) {
                          f.RefreshTrayIcon(20);
                          f.RefreshTrayIcon(40);
                        },
                        -1,
                        false,
                        {32}},
        ScaleChangeCase{"MonitoringOff",
                        [](TForm1& f) {
                          f.RefreshTrayIcon(20);
                          f.DisableClick(f.Disable);
                        },
                        33,
                        false,
                        {32}},
        ScaleChangeCase{"MonitoringOffAreaPicks",
                        [](TForm1& f) { f.DisableClick(f.Disable); },
                        33,
                        true,
                        {32, 16, 22, 24, 48, 64}},
        ScaleChangeCase{"FigureAreaPicks",
                        [](TForm1& f) { f.RefreshTrayIcon(7); },
                        7,
                        true,
                        {32, 16, 22, 24, 48, 64}}),
    [](const auto& info) { return std::string(info.param.name); });

// Every later picture is drawn at the new size too: the next figure and the switch.
TEST_F(TrayIcon, AfterAScaleChangeTheFiguresAndTheSwitchUseTheNewSize) {
  TForm1& f = startInTray();
  fake.windows.changeScale(24);
  EXPECT_EQ(picture(), tavorix::dialIcon(24));
  f.RefreshTrayIcon(12);
  EXPECT_EQ(picture(), tavorix::trayImage(12, 24));
  f.DisableClick(f.Disable);
  EXPECT_EQ(picture(), tavorix::trayImage(33, 24));
  f.DisableClick(f.Disable);
  EXPECT_EQ(picture(), tavorix::dialIcon(24));
}

// The pictures of the pop-up menu's items at every side a menu may show them at, each drawn for
// its side, in the menu the program pops up and in the one a tray host draws.
TEST_F(TrayIcon, TheMenuPicturesAreDrawnAtEverySide) {
  fake.trayArea.drawsMenus = true;
  start();
  press(platform::kTrayRightButtonDown);
  const std::vector<int> sides{16, 20, 24, 28, 32, 36, 40, 48, 56, 64};
  const struct {
    const char* caption;
    std::function<platform::Image(int)> draw;  // null: no picture
  } items[] = {
      {"&Maximize", nullptr},
      {"&Enabled", nullptr},
      {"&Restart Windows", nullptr},
      {"&Optimize", [](int side) { return tavorix::dialIcon(side); }},
      {"Optimize regularly", nullptr},
      {"Optimize at alarm level", nullptr},
      {"E&xit", [](int side) { return tavorix::quitBitmap(side); }},
  };
  for (const auto& item : items) {
    std::vector<platform::Image> wanted;
    if (item.draw) {
      for (int side : sides) wanted.push_back(item.draw(side));
    }
    for (const fake::FakeMenu* menu : {&fake.windows.popupMenu(), &fake.trayArea.iconMenu()}) {
      ASSERT_NE(menu->find(item.caption), nullptr) << item.caption;
      EXPECT_EQ(menu->find(item.caption)->pictures, wanted) << item.caption;
    }
  }
}

TEST_F(TrayIcon, SwitchingOnRestoresTheTimersButNotTheWindow) {
  TForm1& f = startInTray();
  f.Auto.setChecked(false);
  f.DisableClick(f.Disable);
  f.Disable2Click(f.Disable2);
  EXPECT_FALSE(f.Timer1.enabled()) << "regular optimisation unchecked";
  f.Auto.setChecked(true);
  f.CPUShow.setChecked(false);
  f.DisableClick(f.Disable);
  f.Disable2Click(f.Disable2);
  EXPECT_TRUE(f.Disable.checked());
  EXPECT_TRUE(f.Timer1.enabled());
  EXPECT_TRUE(f.Timer2.enabled());
  EXPECT_FALSE(f.Timer3.enabled());
  for (toolkit::MenuItem* item : {&f.Agrandir, &f.Optimise, &f.AtAlarmLevel, &f.Regularly}) {
    EXPECT_TRUE(item->enabled()) << item->name();
  }
  EXPECT_FALSE(f.visible());
  EXPECT_EQ(picture(), tavorix::dialIcon(16));
  EXPECT_EQ(tip(), "Tavorix Disabled");  // until the next status tick
  EXPECT_EQ(f.MonitoringEnabled, 1);
}

TEST_F(TrayIcon, LeftPressFlipsTheWindowOrTurnsMonitoringBackOn) {
  TForm1& f = start();
  press(platform::kTrayLeftButtonDown);
  EXPECT_TRUE(f.visible());
  EXPECT_TRUE(fake.windows.form().visible);
  press(platform::kTrayLeftButtonDown);
  EXPECT_FALSE(f.visible());

  f.DisableClick(f.Disable);
  press(platform::kTrayLeftButtonDown);
  EXPECT_EQ(f.MonitoringEnabled, 1);
  EXPECT_FALSE(f.visible());
  press(platform::kTrayLeftButtonDown);
  EXPECT_TRUE(f.visible());
}

TEST_F(TrayIcon, RightPressPopsTheMenuUpAtTheCursorAndOtherMessagesDoNothing) {
  TForm1& f = start();
  fake.windows.cursor = {640, 480};
  for (std::uint32_t ignored : {platform::kTrayLeftButtonUp, platform::kTrayLeftButtonDoubleClick,
                                platform::kTrayRightButtonUp, platform::kTrayMouseMove})
    press(ignored);
  EXPECT_FALSE(f.visible());
  press(platform::kTrayRightButtonDown);
  ASSERT_EQ(fake.windows.popupMenu().popups.size(), 1u);
  EXPECT_EQ(fake.windows.popupMenu().popups[0], (platform::Point{640, 480}));
  EXPECT_FALSE(f.visible());
}

TEST_F(TrayIcon, MenusReachTheSwitch) {
  TForm1& f = startInTray();
  press(platform::kTrayRightButtonDown);
  fake.windows.popupMenu().choose("&Enabled");
  EXPECT_EQ(f.MonitoringEnabled, 0);
  EXPECT_FALSE(fake.windows.popupMenu().find("&Maximize")->enabled);
  EXPECT_FALSE(fake.windows.popupMenu().find("&Enabled")->checked);
  fake.windows.menuBar().choose("&Disable");
  EXPECT_EQ(f.MonitoringEnabled, 1);
  EXPECT_TRUE(fake.windows.popupMenu().find("&Maximize")->enabled);
}

TEST_F(TrayIcon, ANewNotificationAreaGetsTheIconAgainAsItStands) {
  TForm1& f = start();
  f.DisableClick(f.Disable);
  fake.trayArea.restartShell();
  fake.windows.form().listener->nativeTrayRecreated();
  EXPECT_TRUE(fake.trayArea.present());
  EXPECT_EQ(fake.trayArea.calls.back().op, platform::TrayOp::Add);
  // The icon returns in its current state, crossed out and with the disabled tip, and not as it
  // was first added at the start.
  EXPECT_EQ(tip(), "Tavorix Disabled");
  EXPECT_EQ(picture(), tavorix::trayImage(33));
}

TEST_F(TrayIcon, ANewNotificationAreaAfterTheCloseStaysEmpty) {
  start();
  fake.windows.form().listener->nativeCloseRequested();
  // The loop may still dispatch between the close and the end of the program.
  fake.windows.form().listener->nativeTrayRecreated();
  // The close deleted the icon, and the event for a new area must not add it again, or an icon
  // would be left behind without a program.
  EXPECT_FALSE(fake.trayArea.present());
  EXPECT_EQ(fake.trayArea.calls.back().op, platform::TrayOp::Delete);
}

TEST_F(TrayIcon, NoNotificationAreaShowsTheWindowWhichTheIconThenHides) {
  TForm1& f = start();
  ASSERT_FALSE(f.visible());
  fake.windows.form().listener->nativeTrayMissing();
  EXPECT_TRUE(f.visible());
  EXPECT_TRUE(fake.windows.form().visible);
  // A host that comes later docks the icon, whose left press hides the window as usual.
  press(platform::kTrayLeftButtonDown);
  EXPECT_FALSE(f.visible());
  EXPECT_FALSE(fake.windows.form().visible);
}

// With no notification area the window is never hidden, since nothing could bring it back: what
// would hide it leaves it shown, until a report shows that a host has docked the icon.
struct PutAwayCase {
  const char* name;
  void (TForm1::*handler)(toolkit::Component&);
};

// GoogleTest finds this overload through the argument's type and prints the case's name instead of
// the raw bytes of its pointers.
void PrintTo(const PutAwayCase& c, std::ostream* out) {
  *out << c.name;
}

class NoNotificationArea : public TrayIcon, public ::testing::WithParamInterface<PutAwayCase> {};

TEST_P(NoNotificationArea, LeavesTheWindowShown) {
  TForm1& f = start();
  fake.windows.form().listener->nativeTrayMissing();
  (f.*GetParam().handler)(f);
  EXPECT_TRUE(f.visible());
  EXPECT_TRUE(fake.windows.form().visible);
}

INSTANTIATE_TEST_SUITE_P(Cases, NoNotificationArea,
                         ::testing::Values(PutAwayCase{"Hide", &TForm1::CacherClick},
                                           PutAwayCase{"Disable", &TForm1::DisableClick}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrayIcon, NoNotificationAreaSwitchingMonitoringOffStillStopsAndMarksAndDisableTurnsItOn) {
  TForm1& f = start();
  fake.windows.form().listener->nativeTrayMissing();
  fake.windows.menuBar().choose("&Disable");
  EXPECT_TRUE(f.visible());
  EXPECT_EQ(f.MonitoringEnabled, 0);
  EXPECT_FALSE(f.Timer1.enabled() || f.Timer2.enabled() || f.Timer3.enabled());
  EXPECT_EQ(tip(), "Tavorix Disabled");
  EXPECT_EQ(picture(), tavorix::trayImage(33));
  fake.windows.menuBar().choose("&Disable");
  EXPECT_EQ(f.MonitoringEnabled, 1);
  EXPECT_TRUE(f.Timer2.enabled());
  EXPECT_TRUE(f.visible());
}

TEST_F(TrayIcon, NoNotificationAreaIsToldOnceInARun) {
  TForm1& f = start();
  application->setTitle("Tavorix = 180 Mo");
  fake.windows.form().listener->nativeTrayMissing();
  ASSERT_EQ(fake.windows.messageBoxes.size(), 1u);
  EXPECT_EQ(fake.windows.messageBoxes[0].text,
            "No notification area was found: Tavorix stays in its window. Closing the window ends "
            "Tavorix.");
  EXPECT_EQ(fake.windows.messageBoxes[0].caption, "Tavorix = 180 Mo");
  EXPECT_EQ(fake.windows.messageBoxes[0].icon, platform::MessageIcon::Information);
  // A host docks the icon, the user hides the window, and the host goes again.
  fake.windows.form().listener->nativeTrayDocked();
  f.CacherClick(f.Cacher);
  ASSERT_FALSE(f.visible());
  fake.windows.form().listener->nativeTrayMissing();
  EXPECT_TRUE(f.visible()) << "shown again when the host that held the icon went";
  EXPECT_TRUE(fake.windows.form().visible);
  EXPECT_EQ(fake.windows.messageBoxes.size(), 1u);
}

// What shows that a notification area holds the icon again, after which Hide hides.
struct DockedCase {
  const char* name;
  void (*report)(TForm1& form);
};

void PrintTo(const DockedCase& c, std::ostream* out) {
  *out << c.name;
}

class TrayDockedAgain : public TrayIcon, public ::testing::WithParamInterface<DockedCase> {};

TEST_P(TrayDockedAgain, BringsBackHidingForHide) {
  TForm1& f = start();
  fake.windows.form().listener->nativeTrayMissing();
  GetParam().report(f);
  ASSERT_TRUE(f.visible());
  f.CacherClick(f.Cacher);
  EXPECT_FALSE(f.visible());
  EXPECT_FALSE(fake.windows.form().visible);
}

INSTANTIATE_TEST_SUITE_P(
    Reports, TrayDockedAgain,
    ::testing::Values(DockedCase{"HostDocked", [](TForm1& f) { f.nativeTrayDocked(); }},
                      DockedCase{"NotificationAreaCreated",
                                 [](TForm1& f) { f.nativeTrayRecreated(); }},
                      // The icon's left press hides the window; the second shows it again.
                      DockedCase{"IconEvent",
                                 [](TForm1& f) {
                                   f.nativeTrayCallback(platform::kTrayLeftButtonDown);
                                   f.nativeTrayCallback(platform::kTrayLeftButtonDown);
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// A StatusNotifierItem host: it reads the menu when the icon registers and draws it itself.
TEST_F(TrayIcon, AHostThatDrawsMenusHasThePopupItemsWhenTheIconAppears) {
  fake.trayArea.drawsMenus = true;
  bool menuAtAdd = false;
  fake.watchedTray.onNotify = [&](platform::TrayOp op) {
    if (op == platform::TrayOp::Add) menuAtAdd = fake.trayArea.hasIconMenu();
  };
  TForm1& f = start();
  EXPECT_TRUE(menuAtAdd);
  EXPECT_EQ(fake.trayArea.iconMenuWindow, f.handle());
  EXPECT_EQ(fake.trayArea.iconMenuId, 1u);

  press(
      platform::kTrayRightButtonDown);  // a host may still ask for the pop-up (a ContextMenu call)
  const fake::FakeMenu& drawn = fake.trayArea.iconMenu();
  const fake::FakeMenu& popped = fake.windows.popupMenu();
  ASSERT_EQ(drawn.items.size(), popped.items.size());
  for (std::size_t i = 0; i < drawn.items.size(); ++i) {
    const platform::MenuItemSpec& a = drawn.items[i];
    const platform::MenuItemSpec& b = popped.items[i];
    EXPECT_EQ(a.id, b.id);
    EXPECT_EQ(a.caption, b.caption);
    EXPECT_EQ(a.checked, b.checked) << a.caption;
    EXPECT_EQ(a.enabled, b.enabled) << a.caption;
    EXPECT_EQ(a.pictures, b.pictures) << a.caption;
  }
  EXPECT_TRUE(drawn.find("&Enabled")->checked);
}

TEST_F(TrayIcon, TheHostDrawnMenuRunsTheHandlersAndFollowsTheSwitch) {
  fake.trayArea.drawsMenus = true;
  TForm1& f = startInTray();
  // Nothing opens a menu by a press in this test, so the changes checked below must reach the
  // host's menu when the items change and not when a menu pops up.
  fake::FakeMenu& drawn = fake.trayArea.iconMenu();
  drawn.choose("&Enabled");
  EXPECT_EQ(f.MonitoringEnabled, 0);
  EXPECT_FALSE(f.visible());
  EXPECT_EQ(tip(), "Tavorix Disabled");
  for (const char* greyed :
       {"&Maximize", "&Optimize", "Optimize regularly", "Optimize at alarm level"}) {
    EXPECT_FALSE(drawn.find(greyed)->enabled) << greyed;
  }
  EXPECT_FALSE(drawn.find("&Enabled")->checked);
  EXPECT_TRUE(drawn.find("E&xit")->enabled);

  fake.windows.menuBar().choose("&Disable");
  EXPECT_TRUE(drawn.find("&Enabled")->checked);
  EXPECT_TRUE(drawn.find("&Maximize")->enabled);
}

TEST_F(TrayIcon, WithoutAHostThatDrawsMenusOnlyThePopupShowsThem) {
  start();
  EXPECT_FALSE(fake.trayArea.hasIconMenu());
  press(platform::kTrayRightButtonDown);
  EXPECT_EQ(fake.windows.popupMenu().popups.size(), 1u);
}

TEST_F(TrayIcon, ClosingRemovesTheIcon) {
  start();
  fake.windows.form().listener->nativeCloseRequested();
  // The icon goes with the close request itself, without waiting for the program to end.
  EXPECT_FALSE(fake.trayArea.present());
  EXPECT_EQ(fake.trayArea.calls.back().op, platform::TrayOp::Delete);
}

}  // namespace
