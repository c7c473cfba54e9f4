// The application object: its settings, the event loop around the main form, the error display.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <new>
#include <ostream>

#include "toolkit_fixture.h"

namespace {

using ::testing::ElementsAre;

// Drives the application object on a fake machine and reads the outcome back from what that
// machine recorded: message boxes, title, hint pause, windows. The first test is a table for the
// error text alone. The others use a fixture that has already created one form, which is therefore
// the main form, while its window does not exist yet. Tests of the loop queue their steps before
// calling run, because run returns only once something has ended the loop.
struct TextCase {
  const char* message;
  const char* shown;
};

void PrintTo(const TextCase& c, std::ostream* os) {
  *os << "[" << c.message << "]";
}

class ErrorBoxTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(ErrorBoxTextTest, AddsAFullStopAfterALastCharacterThatSortsAfterIt) {
  EXPECT_EQ(toolkit::errorBoxText(GetParam().message), GetParam().shown);
}

// The last character decides: a digit (0x35) or a slash (0x2F) sorts after the full stop (0x2E)
// and gets one, while !, ', - and the full stop itself do not. In UTF-8 the é ends in a byte above
// 0x7F, which is negative where char is signed, so a plain char comparison there would drop its
// stop. An empty message stays empty.
INSTANTIATE_TEST_SUITE_P(
    Messages, ErrorBoxTextTest,
    ::testing::Values(TextCase{"Mémoire insuffisante", "Mémoire insuffisante."},
                      TextCase{"Echec à la définition des données pour 'Optimize'",
                               "Echec à la définition des données pour 'Optimize'"},
                      TextCase{"ends with .", "ends with ."},
                      TextCase{"ends with !", "ends with !"},
                      TextCase{"ends with -", "ends with -"},
                      TextCase{"ends with a digit 5", "ends with a digit 5."},
                      TextCase{"ends with /", "ends with /."}, TextCase{"fin é", "fin é."},
                      TextCase{"", ""}));

class ApplicationTest : public ToolkitTest {};

TEST_F(ApplicationTest, IsTheOneApplicationOfTheProcess) {
  EXPECT_EQ(&toolkit::application(), &application);
}

TEST_F(ApplicationTest, PassesItsTitleAndHintPauseToThePlatform) {
  EXPECT_EQ(application.hintHidePause(), 2500);
  application.setHintHidePause(10000);
  EXPECT_EQ(machine.windows.hintHidePause, 10000);
  application.setTitle("Free 183 Mo");
  EXPECT_EQ(application.title(), "Free 183 Mo");
  EXPECT_EQ(machine.windows.applicationTitle, "Free 183 Mo");
}

TEST_F(ApplicationTest, TheProgramsPathComesFromTheSystem) {
  machine.sys.path = "C:\\Tools\\Tavorix.exe";
  EXPECT_EQ(application.exeName(), "C:\\Tools\\Tavorix.exe");
}

TEST_F(ApplicationTest, TheFirstFormIsTheMainForm) {
  EXPECT_EQ(application.mainForm(), &form);
  auto& second = application.createForm<ToolkitTestForm>();
  EXPECT_NE(&second, &form);
  EXPECT_EQ(application.mainForm(), &form);
}

TEST_F(ApplicationTest, ShowsAnErrorWithTheCurrentTitleAndTheStopIcon) {
  // The caption is read when the box is shown, so the first box keeps the fixture's title and the
  // second has the new one.
  application.guard([] { throw toolkit::OutOfMemoryError(); });
  application.setTitle("Free 12 Mo");
  application.guard([] { throw toolkit::RegistryError("Echec pour 'Auto'"); });
  ASSERT_EQ(machine.windows.messageBoxes.size(), 2u);
  const auto& first = machine.windows.messageBoxes[0];
  EXPECT_EQ(first.text, "Mémoire insuffisante.");
  EXPECT_EQ(first.caption, "Tavorix");
  EXPECT_EQ(first.icon, platform::MessageIcon::Stop);
  EXPECT_EQ(machine.windows.messageBoxes[1].text, "Echec pour 'Auto'");
  EXPECT_EQ(machine.windows.messageBoxes[1].caption, "Free 12 Mo");
}

TEST_F(ApplicationTest, AnExhaustedHeapIsShownWithTheOutOfMemoryText) {
  application.guard([] { throw std::bad_alloc(); });
  // std::bad_array_new_length derives from std::bad_alloc, so a handler for the base covers both.
  application.guard([] { throw std::bad_array_new_length(); });
  EXPECT_THAT(boxTexts(), ElementsAre("Mémoire insuffisante.", "Mémoire insuffisante."));
}

TEST_F(ApplicationTest, RunKeepsAHiddenMainFormHiddenAndDestroysItAfterTheLoop) {
  application.setShowMainForm(false);
  bool sawHidden = false;
  machine.eventLoop.queueStep([&] {
    // Checked inside the loop, because run destroys the form and the reference dangles afterwards.
    sawHidden = !form.visible() && !machine.windows.hasForm();
    form.close();
  });
  application.run();
  EXPECT_TRUE(sawHidden);
  EXPECT_TRUE(application.terminated());
  EXPECT_EQ(application.mainForm(), nullptr);
}

TEST_F(ApplicationTest, RunShowsTheMainFormWhenAsked) {
  bool sawShown = false;
  machine.eventLoop.queueStep([&] {
    sawShown = form.visible() && machine.windows.form().visible;
    application.terminate();
  });
  application.run();
  EXPECT_TRUE(sawShown);
  EXPECT_FALSE(machine.windows.hasForm()) << "the window goes with the form";
}

TEST_F(ApplicationTest, AMainFormClosedBeforeTheLoopEndsItAtOnce) {
  application.setShowMainForm(false);
  // No step is queued to end the loop, so run can return only because this earlier close still
  // counts.
  form.close();
  application.run();
  EXPECT_EQ(application.mainForm(), nullptr);
}

}  // namespace
