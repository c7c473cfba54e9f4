// The system asking the program to end (a termination signal) whatever is open: the modal loops
// are left, the form is closed from the main loop as Exit closes it, and a request during the
// start-up ends the program without saving.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "program_fixture.h"

namespace {

constexpr const char* kKey = "Software\\Corvane Software\\Tavorix";
constexpr platform::HKey kMachine = platform::kHkeyLocalMachine;

class Termination : public ProgramFixture {
 protected:
  // Runs the loop as the program entry does, with the steps queued before.
  void run() {
    ASSERT_NO_THROW(application->run());
    ended = true;
  }
  void signal() {
    fake.eventLoop.signalTermination();
    formClosedWhenSignalled = !fake.trayArea.present();
  }
  // "AlarmLevel" is stored by no case before the start.
  bool saved() const { return fake.reg.value(kMachine, kKey, "AlarmLevel") != nullptr; }

  bool ended = false;
  // Whether the form had been closed by the time the signal's report returned.
  bool formClosedWhenSignalled = false;
};

// Where the program is when the signal comes, once the settings are loaded.
struct OpenLoopCase {
  const char* name;
  // Arranges for the signal to come from within that loop, and opens it.
  std::function<void(fake::FakeWindowing& windows, const std::function<void()>& signal,
                     TForm1& form)>
      open;
};

void PrintTo(const OpenLoopCase& c, std::ostream* out) {
  *out << c.name;
}

class SignalWhileRunning : public Termination,
                           public ::testing::WithParamInterface<OpenLoopCase> {};

TEST_P(SignalWhileRunning, LeavesTheLoopThenClosesTheFormAsExitDoes) {
  TForm1& f = start();
  fake.eventLoop.queueStep([&] {
    GetParam().open(
        fake.windows, [this] { signal(); }, f);
  });
  run();
  EXPECT_TRUE(ended);
  EXPECT_FALSE(formClosedWhenSignalled) << "closed from inside a handler";
  EXPECT_GE(fake.eventLoop.modalLoopsLeft, 1);
  EXPECT_TRUE(saved());
  EXPECT_FALSE(fake.trayArea.present()) << "the icon is removed";
  EXPECT_TRUE(fake.shellCalls.restarts.empty());
  EXPECT_TRUE(fake.windows.questions.size() <= 1u);
}

using Signal = const std::function<void()>&;

INSTANTIATE_TEST_SUITE_P(
    Loops, SignalWhileRunning,
    ::testing::Values(OpenLoopCase{"MainLoop",
                                   [](fake::FakeWindowing&, Signal signal, TForm1&) { signal(); }},
                      OpenLoopCase{"ErrorBox",
                                   [](fake::FakeWindowing& windows, Signal signal, TForm1& f) {
                                     windows.whileMessageBoxOpen = [signal](const auto&) {
                                       signal();
                                     };
                                     f.application().showException(std::runtime_error("Broken"));
                                   }},
                      OpenLoopCase{"RestartQuestion",
                                   [](fake::FakeWindowing& windows, Signal signal, TForm1& f) {
                                     windows.answerQuestion = [signal](const auto&) {
                                       signal();
                                       return false;
                                     };
                                     f.RestartWindows1Click(f.RestartWindows1);
                                   }},
                      OpenLoopCase{"TrayMenu",
                                   [](fake::FakeWindowing& windows, Signal signal, TForm1& f) {
                                     // Its peer is made as it first opens.
                                     f.TrayCallback(platform::kTrayRightButtonDown);
                                     windows.popupMenu().pickOnPopup = [signal] {
                                       signal();
                                       return 0;
                                     };
                                     f.TrayCallback(platform::kTrayRightButtonDown);
                                   }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Termination, DuringTheStartUpErrorBoxEndsWithoutSavingAndShowsNoFurtherBox) {
  fake.reg.setRaw(kMachine, kKey, "Optimize", platform::kRegSz, {'a', 'b', 'c', 0});
  fake.reg.setRaw(kMachine, kKey, "Interval", platform::kRegSz, {'x', 0});
  fake.windows.whileMessageBoxOpen = [this](const auto&) { signal(); };
  start();
  run();
  EXPECT_TRUE(ended);
  EXPECT_EQ(fake.windows.messageBoxes.size(), 1u) << "the second bad value goes to the output";
  EXPECT_EQ(fake.sys.diagnostics, std::vector<std::string>{"Type de données incorrect pour "
                                                           "'Interval'"});
  EXPECT_FALSE(saved()) << "nothing was written over the stored values";
  EXPECT_EQ(fake.reg.value(kMachine, kKey, "Optimize")->type, platform::kRegSz);
}

TEST_F(Termination, ASaveThatFailsGoesToTheDiagnosticOutputAndTheProgramStillEnds) {
  TForm1& f = start();
  (void)f;
  fake.reg.readOnlyKeys.insert(fake::FakeRegistry::path(kMachine, ""));
  fake.reg.readOnlyKeys.insert(fake::FakeRegistry::path(platform::kHkeyCurrentUser, ""));
  fake.eventLoop.queueStep([&] { signal(); });
  run();
  EXPECT_TRUE(ended);
  EXPECT_TRUE(fake.windows.messageBoxes.empty());
  EXPECT_EQ(fake.sys.diagnostics,
            std::vector<std::string>{"Echec à la définition des données pour 'Optimize'"});
}

}  // namespace
