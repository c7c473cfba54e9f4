// Forms: the layout before and after the window exists, creation, the close rules, Enter.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "toolkit/menu.h"
#include "toolkit_fixture.h"

namespace {

using ::testing::ElementsAre;

// Follows a form from stored layout to native window and on to its closing. Properties set early
// are kept by the form and handed over when handle() first makes the window; later changes go
// straight to the peers, and native events come back through the window's listener. Close tests
// watch two things: the action the close handler receives and leaves behind, and whether the
// application then counts as terminated. The last group checks which button Enter presses.
class FormTest : public ToolkitTest {
 protected:
  std::vector<toolkit::CloseAction> closes;
  // The handler notes the action it was offered before overwriting it. The parameter is a
  // reference, and the value left in it is what the form acts on.
  void onCloseSets(toolkit::CloseAction action) {
    form.onClose = [this, action](toolkit::Component& sender, toolkit::CloseAction& preset) {
      EXPECT_EQ(&sender, &form);
      closes.push_back(preset);
      preset = action;
    };
  }
};

TEST_F(FormTest, TheWindowIsMadeOnFirstUseFromTheLayoutSetBefore) {
  form.setCaption("CorvaneSoft - Tavorix 1.0");
  form.setLeft(352);
  form.setTop(202);
  form.setClientSize(224, 273);
  form.panel.setColor(0xD4D4D4);
  form.label.setCaption("Mo");
  form.button.setDefault(true);
  toolkit::MainMenu bar("MainMenu1");
  toolkit::MenuItem exit("Exit1", "&Exit");
  bar.add(exit);
  form.setMenu(bar);
  // Setting properties, adding controls and attaching a menu must not make the window by
  // themselves; the call to handle() below does.
  EXPECT_FALSE(machine.windows.hasForm());

  ASSERT_NE(form.handle(), nullptr);
  const fake::FakeForm& window = machine.windows.form();
  EXPECT_EQ(window.caption, "CorvaneSoft - Tavorix 1.0");
  EXPECT_EQ(window.position, (platform::Point{352, 202}));
  EXPECT_EQ(window.description.clientWidth, 224);
  EXPECT_FALSE(window.visible);
  const fake::FakeControl& panel = machine.windows.control("Panel");
  EXPECT_TRUE(panel.state.hasBackground);
  EXPECT_EQ(panel.state.background, 0xD4D4D4u);
  EXPECT_EQ(machine.windows.control("Label").state.text, "Mo");
  EXPECT_EQ(machine.windows.control("Label").parent, &panel);
  EXPECT_TRUE(machine.windows.control("Button").state.isDefault);
  EXPECT_NE(machine.windows.menuBar().find("&Exit"), nullptr);
  EXPECT_EQ(form.handle(), window.handle()) << "made once";
}

TEST_F(FormTest, ChangesAfterTheWindowExistsReachThePeers) {
  form.handle();
  form.setCaption("Optimizing...");
  form.setLeft(-20);
  form.button.setEnabled(false);
  form.label.setVisible(false);
  form.label.setFontColor(0xFF0000);
  form.label.setCaption("CPU usage: n/a");
  EXPECT_EQ(machine.windows.form().caption, "Optimizing...");
  EXPECT_EQ(machine.windows.form().position.x, -20);
  EXPECT_FALSE(machine.windows.control("Button").state.enabled);
  const fake::FakeControl& label = machine.windows.control("Label");
  EXPECT_FALSE(label.state.visible);
  EXPECT_EQ(label.state.font.color, 0xFF0000u);
  EXPECT_EQ(label.state.text, "CPU usage: n/a");
}

TEST_F(FormTest, ShowingBringsTheWindowUpAndMovingIsRemembered) {
  form.show();
  EXPECT_TRUE(form.visible());
  EXPECT_TRUE(machine.windows.form().visible);
  EXPECT_EQ(machine.windows.form().showCount, 1);
  // Stands for the user dragging the window: the position arrives from the native side, and the
  // form must take it over without a setLeft or setTop call.
  machine.windows.form().listener->nativeMoved({-5, 40});
  EXPECT_EQ(form.left(), -5);
  EXPECT_EQ(form.top(), 40);
  form.hide();
  EXPECT_FALSE(form.visible());
  EXPECT_FALSE(machine.windows.form().visible);
}

// Goes through the creation sequence inside its constructor: load the layout, install the creation
// handler, then call created(). The handler notes whether the form is already the main form and
// then throws, so one object shows both the order of registration and the treatment of the error.
class CreatedForm : public toolkit::Form {
 public:
  explicit CreatedForm(toolkit::Application& application) : Form(application, "Form1") {
    // Without this bracket, the setChecked call below would be an ordinary change and would run
    // the click handler.
    beginLoading();
    check.onClick = [this](toolkit::Component&) { ++clicks; };
    check.setChecked(true);
    endLoading();
    onCreate = [this](toolkit::Component&) {
      // This runs before createForm has returned, so the application must know its main form while
      // the constructor is still at work.
      sawMainForm = toolkit::application().mainForm() == this;
      throw toolkit::RegistryError("Type de données incorrect pour 'Auto'");
    };
    // The error has to be dealt with inside this call. If it escaped, the constructor would fail
    // and there would be no form.
    created();
  }
  toolkit::CheckBox check{*this, nullptr, "Auto"};
  int clicks = 0;
  bool sawMainForm = false;
};

// Builds its own application instead of using the fixture, whose form would already have taken the
// place of the main form.
TEST(FormCreationTest, AnErrorOfTheCreationHandlerIsShownAndTheFormIsMade) {
  fake::FakePlatform machine;
  toolkit::Application application(machine);
  application.setTitle("Tavorix");
  CreatedForm& form = application.createForm<CreatedForm>();
  EXPECT_EQ(application.mainForm(), &form);
  EXPECT_TRUE(form.sawMainForm);
  EXPECT_EQ(form.clicks, 0) << "loading runs no handler";
  EXPECT_TRUE(form.check.checked());
  ASSERT_EQ(machine.windows.messageBoxes.size(), 1u);
  EXPECT_EQ(machine.windows.messageBoxes[0].text, "Type de données incorrect pour 'Auto'");
  EXPECT_EQ(machine.windows.messageBoxes[0].caption, "Tavorix");
}

class MainFormCloseTest : public ToolkitTest,
                          public ::testing::WithParamInterface<toolkit::CloseAction> {};

TEST_P(MainFormCloseTest, ClosingTheMainFormEndsTheLoopForAnyActionButNone) {
  // Starts as None so that the Hide expected below can only have come from the form's call to the
  // handler.
  toolkit::CloseAction preset = toolkit::CloseAction::None;
  form.onClose = [&](toolkit::Component&, toolkit::CloseAction& action) {
    preset = action;
    action = GetParam();
  };
  // Closing from a queued step means the loop is already running and has to be ended from within.
  machine.eventLoop.queueStep([&] { form.close(); });
  application.run();
  EXPECT_EQ(preset, toolkit::CloseAction::Hide);
  EXPECT_TRUE(application.terminated());
  EXPECT_EQ(application.mainForm(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Actions, MainFormCloseTest,
                         ::testing::Values(toolkit::CloseAction::Hide, toolkit::CloseAction::Free,
                                           toolkit::CloseAction::Minimize));

TEST_F(FormTest, ACloseActionOfNoneKeepsTheProgramRunning) {
  onCloseSets(toolkit::CloseAction::None);
  bool runningAfterClose = false;
  machine.eventLoop.queueStep([&] { machine.windows.form().listener->nativeCloseRequested(); });
  // This second step runs only if the loop survived the close request. It also has to terminate
  // the application, since otherwise nothing would let run return.
  machine.eventLoop.queueStep([&] {
    runningAfterClose = !application.terminated() && form.visible();
    application.terminate();
  });
  application.run();
  EXPECT_TRUE(runningAfterClose);
  EXPECT_THAT(closes, ElementsAre(toolkit::CloseAction::Hide));
}

TEST_F(FormTest, AnErrorOfTheCloseHandlerIsShownAndTheProgramGoesOn) {
  form.onClose = [](toolkit::Component&, toolkit::CloseAction&) {
    throw toolkit::RegistryError("Echec à la définition des données pour 'Optimize'");
  };
  form.handle();
  // The request comes from the native side, so the handler's error is shown instead of thrown
  // here. The close is given up with it, and the application is not terminated.
  machine.windows.form().listener->nativeCloseRequested();
  EXPECT_FALSE(application.terminated());
  EXPECT_THAT(boxTexts(), ElementsAre("Echec à la définition des données pour 'Optimize'"));
}

TEST_F(FormTest, AScaleChangeRunsItsHandlerAndShowsItsError) {
  int runs = 0;
  form.onScaleChanged = [&](toolkit::Component& sender) {
    EXPECT_EQ(&sender, &form);
    ++runs;
    throw toolkit::OutOfMemoryError();
  };
  form.handle();
  machine.windows.changeScale(32);
  EXPECT_EQ(runs, 1);
  EXPECT_THAT(boxTexts(), ElementsAre("Mémoire insuffisante."));
}

TEST_F(FormTest, TheEndOfTheSessionIsAllowedAndClosesTheForm) {
  onCloseSets(toolkit::CloseAction::Free);
  form.handle();
  // The query does more than answer: it closes the form by the usual route, so the close handler
  // runs with the preset Hide and the main form's closing terminates the application.
  EXPECT_TRUE(machine.windows.form().listener->nativeQueryEndSession());
  EXPECT_THAT(closes, ElementsAre(toolkit::CloseAction::Hide));
  EXPECT_TRUE(application.terminated());
}

TEST_F(FormTest, TheEndOfTheSessionIsAllowedEvenWhenTheFormStaysOpen) {
  form.onClose = [](toolkit::Component&, toolkit::CloseAction&) { throw toolkit::Error("Refus"); };
  form.handle();
  // The handler's error keeps the form open, yet the answer is still true: a failing handler must
  // not hold up the end of the session.
  EXPECT_TRUE(machine.windows.form().listener->nativeQueryEndSession());
  EXPECT_FALSE(application.terminated());
  EXPECT_THAT(boxTexts(), ElementsAre("Refus."));
}

TEST_F(FormTest, ClosingAnotherFormHidesIt) {
  auto& second = application.createForm<ToolkitTestForm>();
  second.show();
  // With no close handler the preset Hide stands, and as this is not the main form, hiding is all
  // that happens.
  second.close();
  EXPECT_FALSE(second.visible());
  EXPECT_FALSE(application.terminated());
}

class DefaultButtonTest : public ToolkitTest {
 protected:
  DefaultButtonTest() {
    form.button.onClick = [this](toolkit::Component& sender) {
      EXPECT_EQ(&sender, &form.button);
      ++presses;
    };
  }
  int presses = 0;
};

TEST_F(DefaultButtonTest, EnterInAnyControlPressesTheDefaultButton) {
  form.button.setDefault(true);
  // Neither a spin edit nor a check box uses Enter itself, so both hand it to the form's default
  // button.
  peerOf(form.spin).userKey(platform::Key::Enter);
  peerOf(form.check).userKey(platform::Key::Enter);
  EXPECT_EQ(presses, 2);
}

TEST_F(DefaultButtonTest, EnterOnAButtonWithTheFocusPressesThatButton) {
  // Made before the first peerOf call, so that the window is built with this button in it. As a
  // local it is destroyed before the form it belongs to.
  toolkit::Button hide(form, &form.panel, "Hide");
  int hides = 0;
  hide.onClick = [&hides](toolkit::Component&) { ++hides; };
  form.button.setDefault(true);
  peerOf(hide).userKey(platform::Key::Enter);
  EXPECT_EQ(hides, 1);
  EXPECT_EQ(presses, 0);
  peerOf(form.button).userKey(platform::Key::Enter);
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(hides, 1);
}

TEST_F(DefaultButtonTest, EnterPressesNothingWithoutAnAvailableDefaultButton) {
  // Three ways to have no usable default button, one after the other: none is set, the one set is
  // disabled, and it is enabled again but hidden.
  peerOf(form.spin).userKey(platform::Key::Enter);
  form.button.setDefault(true);
  form.button.setEnabled(false);
  peerOf(form.spin).userKey(platform::Key::Enter);
  form.button.setEnabled(true);
  form.button.setVisible(false);
  peerOf(form.spin).userKey(platform::Key::Enter);
  EXPECT_EQ(presses, 0);
}

TEST_F(DefaultButtonTest, AClickOnTheButtonRunsItsHandlerAndShowsItsError) {
  peerOf(form.button).userClick();
  EXPECT_EQ(presses, 1);
  form.button.onClick = [](toolkit::Component&) { throw toolkit::OutOfMemoryError(); };
  peerOf(form.button).userClick();
  EXPECT_THAT(boxTexts(), ElementsAre("Mémoire insuffisante."));
}

TEST_F(DefaultButtonTest, ADisabledButtonRunsNothingFromCode) {
  form.button.setEnabled(false);
  // The enabled check belongs to click() itself, so it holds for calls from code as well as for
  // native clicks.
  form.button.click();
  EXPECT_EQ(presses, 0);
}

}  // namespace
