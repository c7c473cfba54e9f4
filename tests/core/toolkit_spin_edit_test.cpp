// Spin fields: reading and writing the value, leaving the field, typing, change events, arrows.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include <climits>

#include "toolkit_fixture.h"

namespace {

using ::testing::ElementsAre;

// Checks the number field both before its window exists and through its fake peer. The fixture
// gives it the bounds 1 to 16, the text "10" and a handler that counts changes; tests then set
// text or value, or let the peer type, press keys and leave, and compare the text, the count and
// the peer's state. The text is kept just as typed: the bounds act when a value is set, when the
// field is left and on an arrow step, not while typing or reading.
class SpinEditTest : public ToolkitTest {
 protected:
  SpinEditTest() {
    spin.setMinValue(1);
    spin.setMaxValue(16);
    spin.setText("10");
    // Attached after the writes above, so the count starts at 0 for each test.
    spin.onChange = [this](toolkit::Component& sender) {
      EXPECT_EQ(&sender, &spin);
      ++changes;
    };
  }

  toolkit::SpinEdit& spin = form.spin;
  int changes = 0;
};

struct ValueCase {
  const char* text;
  int expected;
};

void PrintTo(const ValueCase& c, std::ostream* os) {
  *os << "[" << c.text << "]";
}

class SpinEditValueTest : public SpinEditTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(SpinEditValueTest, ReadsTheTextUnclampedOrTheLowerBound) {
  spin.setMinValue(3);
  spin.setMaxValue(10);
  // setText does not clamp, so even a number outside 3 to 10 arrives at value() unchanged.
  spin.setText(GetParam().text);
  EXPECT_EQ(spin.value(), GetParam().expected);
}

// What does not read as a whole 32-bit number gives the lower bound, 3: 2147483647 is read, one
// more is not. Spaces around the number and one leading sign are accepted; a lone "+", "4,5" and
// "0x10" are not. "12" and "-3" lie outside the bounds and are still returned as they are.
INSTANTIATE_TEST_SUITE_P(Texts, SpinEditValueTest,
                         ::testing::Values(ValueCase{"", 3}, ValueCase{"abc", 3},
                                           ValueCase{"12", 12}, ValueCase{"-3", -3},
                                           ValueCase{"+7", 7}, ValueCase{"99999999999", 3},
                                           ValueCase{" 42 ", 42}, ValueCase{"2147483647", INT_MAX},
                                           ValueCase{"-2147483648", INT_MIN},
                                           ValueCase{"2147483648", 3}, ValueCase{"1-2", 3},
                                           ValueCase{"+", 3}, ValueCase{"4,5", 3},
                                           ValueCase{"0x10", 3}));

struct SetValueCase {
  int minValue;
  int maxValue;
  int value;
  const char* text;
  // Most rows leave this at 0 and send no key.
  int arrow = 0;  // an arrow key pressed after the value is set: +1 up, -1 down
};

void PrintTo(const SetValueCase& c, std::ostream* os) {
  *os << c.value << " in " << c.minValue << ".." << c.maxValue;
  if (c.arrow != 0) *os << (c.arrow > 0 ? " then up" : " then down");
}

class SpinEditSetValueTest : public SpinEditTest,
                             public ::testing::WithParamInterface<SetValueCase> {};

TEST_P(SpinEditSetValueTest, ClampsOnlyWhenTheBoundsDiffer) {
  spin.setMinValue(GetParam().minValue);
  spin.setMaxValue(GetParam().maxValue);
  spin.setValue(GetParam().value);
  if (GetParam().arrow != 0) {
    peerOf(spin).userKey(GetParam().arrow > 0 ? platform::Key::Up : platform::Key::Down);
  }
  EXPECT_EQ(spin.text(), GetParam().text);
}

// Equal bounds mean no limit: 7..7 keeps 100 and 0..0 keeps -5, while 1..16 turns 20 into 16. The
// rows at the ends of the integer range use both unlimited and full-range bounds, so a step that
// wrapped round would show in either.
INSTANTIATE_TEST_SUITE_P(
    Bounds, SpinEditSetValueTest,
    ::testing::Values(SetValueCase{1, 16, 0, "1"}, SetValueCase{1, 16, 20, "16"},
                      SetValueCase{1, 16, 5, "5"}, SetValueCase{0, 60, -3, "0"},
                      SetValueCase{0, 0, -5, "-5"}, SetValueCase{7, 7, 100, "100"},
                      SetValueCase{-10, -2, 0, "-2"}, SetValueCase{1, 16, 5, "6", +1},
                      // An arrow step beyond the integer range leaves the value where it is.
                      SetValueCase{0, 0, INT_MAX, "2147483647", +1},
                      SetValueCase{0, 0, INT_MIN, "-2147483648", -1},
                      SetValueCase{INT_MIN, INT_MAX, INT_MAX, "2147483647", +1},
                      SetValueCase{INT_MIN, INT_MAX, INT_MIN, "-2147483648", -1}));

TEST_F(SpinEditTest, WritingABoundReclampsNothing) {
  spin.setValue(12);
  // 12 is now above the maximum, yet it stays until something else clamps it, such as leaving the
  // field.
  spin.setMaxValue(4);
  spin.setMinValue(2);
  EXPECT_EQ(spin.text(), "12");
  EXPECT_EQ(spin.value(), 12);
}

struct LeaveCase {
  const char* typed;
  const char* afterLeaving;
  // Counts only the changes made by leaving, not those made by the typing before it.
  int changes;
};

void PrintTo(const LeaveCase& c, std::ostream* os) {
  *os << "[" << c.typed << "]";
}

class SpinEditLeaveTest : public SpinEditTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(SpinEditLeaveTest, LeavingWritesTheClampedValueBackWhenOutside) {
  fake::FakeControl& peer = peerOf(spin);
  peer.userSetText(GetParam().typed);
  // Typing has already run the handler, so the count is reset just before the field is left.
  changes = 0;
  peer.userLeave();
  EXPECT_EQ(spin.text(), GetParam().afterLeaving);
  // The clamped text has to reach the native field as well as the toolkit's own copy.
  EXPECT_EQ(peer.state.text, GetParam().afterLeaving);
  EXPECT_EQ(changes, GetParam().changes);
}

// Only a value outside 1 to 16 is written back, with one change event. "abc" and the empty text
// read as the lower bound, 1, which is inside, so they stay as typed.
INSTANTIATE_TEST_SUITE_P(Typed, SpinEditLeaveTest,
                         ::testing::Values(LeaveCase{"75", "16", 1}, LeaveCase{"0", "1", 1},
                                           LeaveCase{"-4", "1", 1}, LeaveCase{"8", "8", 0},
                                           LeaveCase{"abc", "abc", 0}, LeaveCase{"", "", 0}));

TEST_F(SpinEditTest, LeavingAFieldWithEqualBoundsKeepsItsText) {
  spin.setMinValue(5);
  // Equal bounds switch clamping off here too, so 75 survives.
  spin.setMaxValue(5);
  fake::FakeControl& peer = peerOf(spin);
  peer.userSetText("75");
  peer.userLeave();
  EXPECT_EQ(spin.text(), "75");
}

struct KeyCase {
  char32_t ch;
  bool accepted;
};

void PrintTo(const KeyCase& c, std::ostream* os) {
  *os << "U+" << std::hex << unsigned{c.ch};
}

class SpinEditKeyTest : public SpinEditTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(SpinEditKeyTest, FiltersTypedCharactersAndBeepsOnRefusal) {
  machine.sys.decimal = ',';
  // Called directly on the field; the result says whether the character may go into the text.
  EXPECT_EQ(spin.nativeCharTyped(GetParam().ch), GetParam().accepted);
  EXPECT_EQ(machine.windows.beeps, GetParam().accepted ? 0 : 1);
}

// Control characters below the space pass, apart from carriage return and line feed. '/' and ':'
// are the neighbours of '0' and '9' and test the edges of the digit range; U+0660 is a digit in
// Unicode but not in ASCII, and is refused.
INSTANTIATE_TEST_SUITE_P(
    Characters, SpinEditKeyTest,
    ::testing::Values(KeyCase{U'0', true}, KeyCase{U'9', true}, KeyCase{U'+', true},
                      KeyCase{U'-', true}, KeyCase{U',', true}, KeyCase{U'\b', true},
                      KeyCase{0x1B, true}, KeyCase{0x01, true}, KeyCase{U'\t', true},
                      KeyCase{U'\r', false}, KeyCase{U'\n', false}, KeyCase{U'.', false},
                      KeyCase{U'a', false}, KeyCase{U' ', false}, KeyCase{U'/', false},
                      KeyCase{U':', false}, KeyCase{0x7F, false}, KeyCase{U'\u00e9', false},
                      KeyCase{U'\u0660', false}));

TEST_F(SpinEditTest, TheDecimalSeparatorIsTheUsers) {
  machine.sys.decimal = '.';
  EXPECT_TRUE(spin.nativeCharTyped(U'.'));
  // The comma, accepted in the test above, is refused once the user's separator is a full stop.
  EXPECT_FALSE(spin.nativeCharTyped(U','));
}

TEST_F(SpinEditTest, TypingRunsTheChangeEventForEveryAcceptedCharacter) {
  fake::FakeControl& peer = peerOf(spin);
  peer.userSetText("");
  // Emptying the field was a change of its own and must not count below.
  changes = 0;
  // The "a" is refused with a beep and runs no event, which leaves two changes and the text "12".
  peer.userType("1a2");
  EXPECT_EQ(spin.text(), "12");
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(machine.windows.beeps, 1);
}

TEST_F(SpinEditTest, ThePeerIsToldTheMaximumLength) {
  // Set before the peer is asked for, so the limit has to be handed over when the peer is made.
  spin.setMaxLength(2);
  fake::FakeControl& peer = peerOf(spin);
  EXPECT_EQ(peer.state.maxLength, 2);
  peer.userSetText("");
  peer.userType("123");
  EXPECT_EQ(spin.text(), "12");
}

TEST_F(SpinEditTest, ChangeEventsFollowTextChangesOnly) {
  // The first checks are about a field without a window, so the test stops if one already exists.
  ASSERT_FALSE(machine.windows.hasForm());
  spin.setText("10");
  EXPECT_EQ(changes, 0) << "the same text";
  spin.setText("11");
  EXPECT_EQ(changes, 1) << "before the window exists";
  spin.setValue(11);
  EXPECT_EQ(changes, 1) << "the same value";
  // 40 is clamped to 16 first, and the one event is for the text that results.
  spin.setValue(40);
  EXPECT_EQ(spin.text(), "16");
  EXPECT_EQ(changes, 2);
  fake::FakeControl& peer = peerOf(spin);
  EXPECT_EQ(peer.state.text, "16");
  spin.setText("3");
  EXPECT_EQ(peer.state.text, "3");
  EXPECT_EQ(changes, 3);
  // The native field reports an edit, but the text equals the stored one, so no event runs.
  peer.userSetText("3");
  EXPECT_EQ(changes, 3) << "typing that leaves the text as it was";
}

TEST_F(SpinEditTest, LoadingTheLayoutRunsNoChangeEvent) {
  // Between these two calls the text is stored as usual, but the handler is not run, not even at
  // the end of loading.
  form.beginLoading();
  spin.setValue(4);
  spin.setText("5");
  form.endLoading();
  EXPECT_EQ(spin.text(), "5");
  EXPECT_EQ(changes, 0);
}

TEST_F(SpinEditTest, AnErrorOfTheChangeHandlerWhileTypingIsShown) {
  spin.onChange = [](toolkit::Component&) { throw toolkit::OutOfMemoryError(); };
  peerOf(spin).userType("5");
  EXPECT_THAT(boxTexts(), ElementsAre("Mémoire insuffisante."));
  // The new text, "10" with the 5 typed after it, was stored before the handler ran, so the error
  // does not undo it.
  EXPECT_EQ(spin.text(), "105");
}

TEST_F(SpinEditTest, UpAndDownKeysStepWithinTheBounds) {
  fake::FakeControl& peer = peerOf(spin);
  spin.setText("15");
  peer.userKey(platform::Key::Up);
  EXPECT_EQ(spin.text(), "16");
  // Already at the upper bound, so the step changes nothing.
  peer.userKey(platform::Key::Up);
  EXPECT_EQ(spin.text(), "16");
  peer.userKey(platform::Key::Down);
  EXPECT_EQ(spin.text(), "15");
  spin.setText("abc");
  // "abc" reads as the lower bound, 1, and the step goes up from there.
  peer.userKey(platform::Key::Up);
  EXPECT_EQ(spin.text(), "2") << "the lower bound plus one";
  spin.setText("40");
  // One down from 40 is 39, still above the maximum, so the result is clamped to 16.
  peer.userKey(platform::Key::Down);
  EXPECT_EQ(spin.text(), "16") << "a typed number outside the bounds";
}

TEST_F(SpinEditTest, HoldingAnArrowRepeatsAfter400MsThenEvery100Ms) {
  fake::FakeControl& peer = peerOf(spin);
  spin.setText("1");
  changes = 0;
  // The press steps once at once, from 1 to 2; further steps come only as the fake clock is
  // advanced.
  peer.userSpin(+1, true);
  EXPECT_EQ(spin.value(), 2) << "one step at the press";
  machine.advance(399);
  EXPECT_EQ(spin.value(), 2);
  machine.advance(1);
  EXPECT_EQ(spin.value(), 3) << "first repeat at 400 ms";
  machine.advance(99);
  EXPECT_EQ(spin.value(), 3);
  machine.advance(1);
  EXPECT_EQ(spin.value(), 4) << "then every 100 ms";
  // Three more intervals of 100 ms take it from 4 to 7.
  machine.advance(300);
  EXPECT_EQ(spin.value(), 7);
  peer.userSpin(+1, false);
  machine.advance(1000);
  EXPECT_EQ(spin.value(), 7) << "nothing after the release";
  // From 1 to 7 is six steps, each with one change event.
  EXPECT_EQ(changes, 6);
  // The release must stop the repeat timer itself, not merely make it step by nothing.
  EXPECT_EQ(machine.eventLoop.runningTimers(), 0u);
}

TEST_F(SpinEditTest, APressAfterAReleaseStartsTheDelayAgain) {
  fake::FakeControl& peer = peerOf(spin);
  spin.setText("10");
  peer.userSpin(-1, true);
  // The press gives 9 and the repeat at 400 ms gives 8; the next would come at 500 ms, after the
  // release.
  machine.advance(450);
  peer.userSpin(-1, false);
  EXPECT_EQ(spin.value(), 8);
  peer.userSpin(-1, true);
  // The press has gone from 8 to 7. A delay carried over from the first press would have stepped
  // again by now.
  machine.advance(399);
  EXPECT_EQ(spin.value(), 7);
  machine.advance(1);
  EXPECT_EQ(spin.value(), 6);
  // Enough time for about a hundred steps, though only five are left before the lower bound.
  machine.advance(10000);
  EXPECT_EQ(spin.value(), 1) << "the repeat stops at the lower bound";
  peer.userSpin(-1, false);
}

}  // namespace
