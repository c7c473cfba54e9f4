// Check boxes: the click handler runs on a change of state, from code or from the user.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "toolkit_fixture.h"

namespace {

using ::testing::ElementsAre;

// Checks that a change of state runs the click handler once, whether code or a click on the peer
// made it, and that an unchanged state or a layout load does not run it. The fixture's handler
// appends the state it reads to a list, so the tests see both how often it ran and that the new
// state was already in place.
class CheckBoxTest : public ToolkitTest {
 protected:
  CheckBoxTest() {
    check.onClick = [this](toolkit::Component& sender) {
      EXPECT_EQ(&sender, &check);
      states.push_back(check.checked());
    };
  }

  toolkit::CheckBox& check = form.check;
  std::vector<bool> states;  // the state each handler run saw
};

TEST_F(CheckBoxTest, SettingFromCodeRunsTheHandlerOnlyOnAChange) {
  // The box starts unchecked, so of these four calls only the second and the fourth are changes.
  check.setChecked(false);
  check.setChecked(true);
  check.setChecked(true);
  check.setChecked(false);
  EXPECT_THAT(states, ElementsAre(true, false));
}

TEST_F(CheckBoxTest, ThePeerShowsTheStateSetFromCode) {
  fake::FakeControl& peer = peerOf(check);
  check.setChecked(true);
  EXPECT_TRUE(peer.state.checked);
  check.setChecked(false);
  EXPECT_FALSE(peer.state.checked);
}

TEST_F(CheckBoxTest, AUserClickFlipsTheStateAndRunsTheHandler) {
  fake::FakeControl& peer = peerOf(check);
  peer.userClick();
  EXPECT_TRUE(check.checked());
  peer.userClick();
  EXPECT_FALSE(check.checked());
  EXPECT_FALSE(peer.state.checked);
  EXPECT_THAT(states, ElementsAre(true, false));
}

TEST_F(CheckBoxTest, LoadingTheLayoutSetsTheStateSilently) {
  form.beginLoading();
  check.setChecked(true);
  form.endLoading();
  EXPECT_TRUE(check.checked());
  EXPECT_TRUE(states.empty());
  check.setChecked(true);
  EXPECT_TRUE(states.empty()) << "the loaded state is the current one";
}

TEST_F(CheckBoxTest, AnErrorOfTheHandlerReachesTheCodeThatSetTheState) {
  check.onClick = [](toolkit::Component&) { throw toolkit::Error("Refus"); };
  EXPECT_THROW(check.setChecked(true), toolkit::Error);
  // The state is stored before the handler runs, and the exception does not roll it back.
  EXPECT_TRUE(check.checked());
  EXPECT_TRUE(machine.windows.messageBoxes.empty());
}

TEST_F(CheckBoxTest, AnErrorOfTheHandlerAfterAUserClickIsShown) {
  check.onClick = [](toolkit::Component&) { throw toolkit::Error("Refus"); };
  // No calling code is there to receive this error, so it ends in a message box and userClick
  // returns normally.
  peerOf(check).userClick();
  EXPECT_THAT(boxTexts(), ElementsAre("Refus."));
  EXPECT_TRUE(check.checked());
}

}  // namespace
