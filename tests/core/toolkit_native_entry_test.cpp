// Every entry from the backend into the toolkit is a guarded boundary: whatever a handler
// throws is shown by the default error display and never reaches the backend that called.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "toolkit/menu.h"
#include "toolkit_fixture.h"

namespace {

// Gives the form and its controls handlers that throw, makes the window, then calls the listeners
// just as the backend does. The table of entries goes through one test, which expects one message
// box with the error's text and no exception back in the caller. The other tests cover a thrown
// value that is no std::exception, an error box that itself fails, and a menu command.
class NativeEntryTest : public ToolkitTest {
 protected:
  NativeEntryTest() {
    form.onClose = [](toolkit::Component&, toolkit::CloseAction&) { fail(); };
    form.button.onClick = [](toolkit::Component&) { fail(); };
    // Enter is sent to the spin field, which has no handler of its own for it; the failure
    // expected there comes from the default button's click.
    form.button.setDefault(true);
    form.check.onClick = [](toolkit::Component&) { fail(); };
    form.spin.onChange = [](toolkit::Component&) { fail(); };
    // Arrow steps stay within these bounds, and onChange runs only when the text really changes.
    form.spin.setMinValue(1);
    form.spin.setMaxValue(10);
    // The entries look up listeners by control name, so the peers must exist before a test starts.
    form.handle();
  }
  static void fail() { throw std::runtime_error("handler failed"); }
};

struct Entry {
  const char* name;
  // The backend is passed in because the table is built before a fixture exists.
  std::function<void(fake::FakeWindowing&)> enter;
};

const Entry kEntries[] = {
    {"button click", [](fake::FakeWindowing& w) { w.control("Button").listener->nativeClick(); }},
    {"check box click", [](fake::FakeWindowing& w) { w.control("Check").listener->nativeClick(); }},
    {"Enter in a field",
     [](fake::FakeWindowing& w) {
       w.control("Spin").listener->nativeKeyDown(platform::Key::Enter);
     }},
    {"arrow key",
     [](fake::FakeWindowing& w) { w.control("Spin").listener->nativeKeyDown(platform::Key::Up); }},
    {"typed text",
     [](fake::FakeWindowing& w) { w.control("Spin").listener->nativeTextEdited("7"); }},
    {"spin button",
     [](fake::FakeWindowing& w) { w.control("Spin").listener->nativeSpinButton(1, true); }},
    {"close request", [](fake::FakeWindowing& w) { w.form().listener->nativeCloseRequested(); }},
    {"end of session", [](fake::FakeWindowing& w) { w.form().listener->nativeQueryEndSession(); }},
};

TEST_F(NativeEntryTest, AHandlersErrorIsShownAndGoesNoFurther) {
  for (const Entry& e : kEntries) {
    // The entries share one form, so the boxes are cleared to make each entry show exactly one of
    // its own. The spin field's text carries over from entry to entry.
    machine.windows.messageBoxes.clear();
    EXPECT_NO_THROW(e.enter(machine.windows)) << e.name;
    // The display adds the full stop: the thrown text is "handler failed".
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"handler failed."}) << e.name;
  }
}

TEST_F(NativeEntryTest, AnErrorOfNoKnownKindGoesNoFurther) {
  // An int carries no message to show, so the error leaves one diagnostic line and no box.
  form.button.onClick = [](toolkit::Component&) { throw 42; };
  EXPECT_NO_THROW(peerOf(form.button).listener->nativeClick());
  EXPECT_TRUE(machine.windows.messageBoxes.empty());
  EXPECT_EQ(machine.sys.diagnostics.size(), 1u);
}

TEST_F(NativeEntryTest, AnErrorBoxThatCannotOpenLeavesTheErrorInTheDiagnostics) {
  machine.windows.whileMessageBoxOpen = [](const fake::MessageBoxRecord&) {
    throw std::runtime_error("no display");
  };
  EXPECT_NO_THROW(peerOf(form.button).listener->nativeClick());
  ASSERT_EQ(machine.sys.diagnostics.size(), 2u);
  // The handler's own error is written first, so the failure of the box does not hide it.
  EXPECT_EQ(machine.sys.diagnostics[0], "handler failed.");
  EXPECT_EQ(machine.sys.diagnostics[1], "the error box cannot be shown: no display");
}

TEST_F(NativeEntryTest, AMenuCommandsErrorIsShownAndGoesNoFurther) {
  toolkit::PopupMenu menu("Menu");
  toolkit::MenuItem item("Item", "&Item");
  item.onClick = [](toolkit::Component&) { fail(); };
  menu.add(item);
  menu.popup(0, 0);
  EXPECT_NO_THROW(machine.windows.popupMenu().choose("&Item"));
  EXPECT_EQ(boxTexts(), std::vector<std::string>{"handler failed."});
}

}  // namespace
