#include <gtest/gtest.h>

#include <string>

#include "program_fixture.h"

namespace {

// What the pass looked like from outside while it ran, seen at its first commit.
struct RunningState {
  // The button starts out as enabled, the opposite of what a running pass must show, so a record
  // that was never filled in cannot pass for a good one.
  bool seen = false;
  bool buttonEnabled = true;
  std::string caption;
  std::string title;
};

class Pass : public ProgramFixture {
 protected:
  // The amounts that tell the passes apart, and a look at the first commit of a pass.
  TForm1& startWatchingThePass() {
    TForm1& f = startWithAmounts();
    fake.watchedVm.onCommit = [this] {
      if (running.seen) return;
      running.seen = true;
      running.buttonEnabled = form->Optimiser.enabled();
      running.caption = form->caption();
      running.title = application->title();
    };
    return f;
  }

  // Looks at both the form's own properties and what the fake windows received, since a change
  // could reach one without the other. It holds after failed passes as well.
  void expectIdleAfterwards() {
    EXPECT_TRUE(form->Optimiser.enabled());
    EXPECT_TRUE(control("Optimiser").state.enabled);
    EXPECT_EQ(form->caption(), "CorvaneSoft - Tavorix 1.0");
    EXPECT_EQ(fake.windows.form().caption, "CorvaneSoft - Tavorix 1.0");
    // The title is left for the next status tick to rewrite.
    EXPECT_EQ(application->title(), "Optimizing...");
  }

  RunningState running;
};

// The committed peak of a pass of A MB from a fresh heap: the blocks and their 4-byte headers,
// from the start of the reservation, in whole units.
void expectPassOf(const fake::FakeVirtualMemory& vm, std::uint64_t mb) {
  // The peak can be compared exactly: each block takes 16 * mb + 4 bytes, and 65536 times a
  // multiple of 4 is a whole number of 16 KiB units. For 3 MB that is 65536 * 52 bytes, or 208
  // units.
  EXPECT_EQ(vm.peakCommittedBytes(), mb * kMiB + 65536 * 4) << mb << " MB";
}

struct SenderCase {
  const char* sender;
  std::uint64_t mb;
};

class PassBySender : public Pass, public ::testing::WithParamInterface<SenderCase> {};

// A name not listed here gives the Optimiser button, so a new sender in the cases needs its own
// line or it would silently repeat that case.
toolkit::Component& senderNamed(TForm1& f, const std::string& name) {
  if (name == "Timer1") return f.Timer1;
  if (name == "Timer2") return f.Timer2;
  if (name == "Optimise") return f.Optimise;
  if (name == "Cacher") return f.Cacher;
  return f.Optimiser;
}

TEST_P(PassBySender, TakesItsAmountAndPassesThroughTheRunningState) {
  TForm1& f = startWatchingThePass();
  control("Optimiser");
  application->guard([&] { f.OptimiserClick(senderNamed(f, GetParam().sender)); });
  EXPECT_TRUE(fake.windows.messageBoxes.empty());
  ASSERT_TRUE(running.seen);
  EXPECT_FALSE(running.buttonEnabled);
  EXPECT_EQ(running.caption, "Optimizing...");
  EXPECT_EQ(running.title, "Optimizing...");
  expectPassOf(fake.vm, GetParam().mb);
  expectIdleAfterwards();
}

// Timer1 takes the 5 of RAM2 and Timer2 the 7 of RAM4; the other senders, Cacher among them, take
// the 3 of RAM1.
INSTANTIATE_TEST_SUITE_P(Senders, PassBySender,
                         ::testing::Values(SenderCase{"Optimiser", 3}, SenderCase{"Optimise", 3},
                                           SenderCase{"Timer1", 5}, SenderCase{"Timer2", 7},
                                           SenderCase{"Cacher", 3}),
                         [](const auto& info) { return std::string(info.param.sender); });

TEST_F(Pass, ButtonClickRunsAPassAndGivesTheMemoryBack) {
  startWatchingThePass();
  control("Optimiser").userClick();
  expectPassOf(fake.vm, 3);
  EXPECT_LT(fake.vm.committedBytes(), 2 * platform::VirtualMemory::kUnit);
  expectIdleAfterwards();
}

TEST_F(Pass, EnterInAFieldUsesTheNumberAsTyped) {
  startWatchingThePass();
  fake::FakeControl& field = control("RAM1");
  field.userSetText("");
  field.userType("20");  // above the bound of 16, not yet validated
  field.userKey(platform::Key::Enter);
  expectPassOf(fake.vm, 20);
  EXPECT_EQ(form->RAM1.text(), "20");
  expectIdleAfterwards();
}

TEST_F(Pass, AmountOfZeroObtainsNothingButStillRuns) {
  startWatchingThePass();
  control("RAM1").userSetText("0");
  control("Optimiser").userClick();
  EXPECT_EQ(fake.vm.peakCommittedBytes(), 0u);
  EXPECT_TRUE(fake.windows.messageBoxes.empty());
  expectIdleAfterwards();
}

TEST_F(Pass, AmountTooLargeFailsWithTheOutOfMemoryErrorAndGivesEverythingBack) {
  startWatchingThePass();
  fake.vm.commitLimit = 8 * kMiB;
  control("RAM1").userSetText("10");
  control("Optimiser").userClick();
  ASSERT_EQ(fake.windows.messageBoxes.size(), 1u);
  EXPECT_EQ(fake.windows.messageBoxes[0].text, "Mémoire insuffisante.");
  EXPECT_EQ(fake.windows.messageBoxes[0].caption, "Optimizing...");
  EXPECT_EQ(fake.windows.messageBoxes[0].icon, platform::MessageIcon::Stop);
  EXPECT_LT(fake.vm.committedBytes(), 2 * platform::VirtualMemory::kUnit);
  expectIdleAfterwards();
}

TEST_F(Pass, AmountBeyondThirtyTwoBitBlockSizesFailsWithoutWrapping) {
  startWatchingThePass();
  control("RAM1").userSetText("134217728");
  control("Optimiser").userClick();
  ASSERT_EQ(fake.windows.messageBoxes.size(), 1u);
  EXPECT_EQ(fake.windows.messageBoxes[0].text, "Mémoire insuffisante.");
  expectIdleAfterwards();
}

}  // namespace
