// With no notification area (Qt's offscreen platform has none), the icon's window is shown once
// the wait after the first icon is over, and the program says so on stderr.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <chrono>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "idle_form_listener.h"
#include "platform/linux/tray.h"
#include "platform/linux/windowing.h"
#include "qt_test_application.h"

namespace {

using namespace std::chrono_literals;

class CountingForm : public IdleFormListener {
 public:
  void nativeTrayMissing() override { ++missing; }
  int missing = 0;
};

// What happens to the icon before the wait is over.
struct HostCase {
  const char* name;
  bool deleteIcon;
  bool addSecondIcon;
  int windowShown;
};

void PrintTo(const HostCase& c, std::ostream* os) {
  *os << c.name;
}

class NoTrayHost : public testing::TestWithParam<HostCase> {
 protected:
  void SetUp() override {
    qtApplication();
    platform::FormSpec description;
    description.name = "Form1";
    description.clientWidth = 100;
    description.clientHeight = 80;
    form_ = windowing_.createForm(description, listener_);
    icon_ = windowing_.createIcon({16, 16, std::vector<std::uint32_t>(256, 0xFF00FF00)});
  }

  bool notify(platform::TrayOp op, std::uint32_t id) {
    platform::TrayIconRecord r;
    r.cbSize = sizeof r;
    r.hWnd = form_->handle();
    r.uID = id;
    r.uFlags = platform::kTrayFlagMessage | platform::kTrayFlagIcon | platform::kTrayFlagTip;
    r.uCallbackMessage = 0x0464;
    r.hIcon = icon_->handle();
    std::strcpy(r.szTip, "Tavorix");
    return tray_.notify(op, r);
  }

  static void runFor(std::chrono::milliseconds time) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < time.count())
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }

  // Each step below stays 100 ms or more away from where the wait ends, or would end if a
  // second icon started it again.
  static constexpr std::chrono::milliseconds kWait = 600ms;
  linuxqt::LinuxWindowing windowing_;
  linuxqt::LinuxTray tray_{windowing_, kWait};
  CountingForm listener_;
  std::unique_ptr<platform::FormPeer> form_;
  std::unique_ptr<platform::IconPeer> icon_;
};

TEST_P(NoTrayHost, ShowsTheIconsWindowOnceTheWaitIsOver) {
  testing::internal::CaptureStderr();
  ASSERT_TRUE(notify(platform::TrayOp::Add, 1));
  runFor(kWait / 2);
  if (GetParam().deleteIcon) notify(platform::TrayOp::Delete, 1);
  if (GetParam().addSecondIcon) notify(platform::TrayOp::Add, 2);
  runFor(kWait / 2 + 100ms);
  EXPECT_EQ(listener_.missing, GetParam().windowShown) << "at the end of the wait";
  runFor(kWait);
  EXPECT_EQ(listener_.missing, GetParam().windowShown) << "the wait is counted once";
  // Qt's offscreen platform has warnings of its own.
  std::vector<std::string> said;
  std::istringstream lines(testing::internal::GetCapturedStderr());
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("tavorix: ", 0) == 0) said.push_back(line);
  }
  const std::vector<std::string> expected(
      GetParam().windowShown,
      "tavorix: no notification area to show the icon in; showing the window");
  EXPECT_EQ(said, expected);
  for (std::uint32_t id : {1u, 2u}) notify(platform::TrayOp::Delete, id);
}

INSTANTIATE_TEST_SUITE_P(Cases, NoTrayHost,
                         testing::Values(HostCase{"IconStillThere", false, false, 1},
                                         HostCase{"IconDeletedMeanwhile", true, false, 0},
                                         HostCase{"SecondIconAddedLater", false, true, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
