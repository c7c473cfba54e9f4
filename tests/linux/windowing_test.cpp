// The Linux windowing's controls on Qt's offscreen platform: what they report of keys, focus and
// pastes, and the system's colours.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QToolButton>
#include <QWidget>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "idle_form_listener.h"
#include "platform/linux/windowing.h"
#include "qt_test_application.h"

namespace {

class IdleForm : public IdleFormListener {
 public:
  bool nativeAltKey(char32_t key) override {
    altKeys += key;
    return takesAltKeys;
  }

  std::u32string altKeys;
  bool takesAltKeys = false;
};

class RecordingControl : public platform::ControlListener {
 public:
  void nativeKeyDown(platform::Key key) override { keys.push_back(key); }
  void nativeFocusLost(const platform::FocusLoss& loss) override { losses.push_back(loss); }
  // The int is how many characters stay in the field beside the pasted text; the returned text is
  // what goes in.
  std::string nativePaste(const std::string& pasted, int kept) override {
    pastes.emplace_back(pasted, kept);
    return pasteAnswer;
  }

  std::vector<platform::Key> keys;
  std::vector<platform::FocusLoss> losses;
  std::vector<std::pair<std::string, int>> pastes;
  std::string pasteAnswer;
};

class Windowing : public testing::Test {
 protected:
  void SetUp() override {
    qtApplication();
    platform::FormSpec description;
    description.name = "Form1";
    description.clientWidth = 224;
    description.clientHeight = 273;
    form_ = windowing_.createForm(description, formListener_);
  }

  // Places the control in a row of its own: top 1 gives y = 30, and the height of 22 leaves 8
  // pixels before the next row. The fixture keeps ownership, and since the vector holds pointers,
  // the one returned stays good when more controls are added.
  platform::ControlPeer* add(platform::ControlPeer* parent, platform::ControlKind kind,
                             const std::string& name, int top,
                             platform::ControlListener& listener) {
    platform::ControlSpec description;
    description.kind = kind;
    description.name = name;
    description.bounds = {0, top * 30, 40, 22};
    controls_.push_back(windowing_.createControl(*form_, parent, description, listener));
    return controls_.back().get();
  }

  // The form's window shown and active, as the focus needs it.
  void showActive() {
    form_->setVisible(true);
    // The window is reached through the first control's widget, so at least one control must have
    // been added before this call.
    auto* window = static_cast<QWidget*>(controls_.front()->handle())->window();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    // Runs the events that showing and activating have queued, so that a test sets the focus on a
    // window already active.
    QApplication::processEvents();
  }

  // Members are destroyed from the last to the first: the controls go before the form, and both
  // before the fixture's listeners and the windowing that made them. Keep that order when adding a
  // member.
  linuxqt::LinuxWindowing windowing_;
  IdleForm formListener_;
  platform::ControlListener controlListener_;
  std::unique_ptr<platform::FormPeer> form_;
  std::vector<std::unique_ptr<platform::ControlPeer>> controls_;
};

// Keys and focus changes are reported with where the focus went; Qt acts on none of them.
TEST_F(Windowing, TabEnterAndFocusChangesAreReportedNotActedOn) {
  RecordingControl first;
  RecordingControl second;
  platform::ControlPeer* field = add(nullptr, platform::ControlKind::SpinEdit, "RAM1", 1, first);
  platform::ControlPeer* box = add(nullptr, platform::ControlKind::CheckBox, "Auto", 0, second);
  showActive();
  field->setFocus();
  // The widget with the focus is the line edit inside the field, not the field's own widget, so
  // the keys have to be sent to it.
  QWidget* edit = QApplication::focusWidget();
  ASSERT_NE(edit, nullptr);
  for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Return}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(edit, &press);
  }
  EXPECT_EQ(first.keys, (std::vector<platform::Key>{platform::Key::Tab, platform::Key::BackTab,
                                                    platform::Key::Enter}));
  // Qt's own handling of Tab would have moved the focus to the check box; it is still here, so the
  // keys were reported and went no further.
  EXPECT_EQ(QApplication::focusWidget(), edit);

  // A real move of the focus: the field reports one loss, naming the control that took over.
  box->setFocus();
  ASSERT_EQ(first.losses.size(), 1u);
  EXPECT_EQ(first.losses[0].cause, platform::FocusCause::Moved);
  EXPECT_EQ(first.losses[0].to, box->handle());
  for (const auto& [reason, cause] :
       {std::pair{Qt::ActiveWindowFocusReason, platform::FocusCause::Deactivated},
        std::pair{Qt::PopupFocusReason, platform::FocusCause::Popup},
        std::pair{Qt::MenuBarFocusReason, platform::FocusCause::Popup}}) {
    // These events are made by hand and no widget gains the focus, so each loss has a cause taken
    // from Qt's reason and a null destination.
    QFocusEvent away(QEvent::FocusOut, reason);
    QApplication::sendEvent(static_cast<QWidget*>(box->handle()), &away);
    // Stops the test before back() is called on an empty vector.
    ASSERT_FALSE(second.losses.empty());
    EXPECT_EQ(second.losses.back().cause, cause);
    EXPECT_EQ(second.losses.back().to, nullptr);
  }
}

TEST_F(Windowing, AltAndAMarkedLetterGoToTheFormNotToTheButtonsOwnShortcut) {
  RecordingControl listener;
  platform::ControlSpec description;
  description.kind = platform::ControlKind::CheckBox;
  description.name = "Auto";
  description.bounds = {0, 0, 60, 20};
  description.text = "&Free ";
  controls_.push_back(windowing_.createControl(*form_, nullptr, description, listener));
  auto* box = static_cast<QAbstractButton*>(controls_.back()->handle());
  // Qt gives a button an Alt shortcut for the letter after '&' whenever its text is set. It has to
  // be cleared after creation and again after each new text, or the button would take the key
  // before the form is asked.
  EXPECT_TRUE(box->shortcut().isEmpty());
  controls_.back()->setText("F&ree");
  EXPECT_TRUE(box->shortcut().isEmpty());

  showActive();
  controls_.back()->setFocus();
  formListener_.takesAltKeys = true;
  QKeyEvent alt(QEvent::ShortcutOverride, Qt::Key_R, Qt::AltModifier, "r");
  QApplication::sendEvent(box, &alt);
  EXPECT_EQ(formListener_.altKeys, U"r");
  EXPECT_TRUE(alt.isAccepted());  // taken: no shortcut gets it
  // The form is still asked when it refuses, which is why 'p' joins the recorded keys; the refusal
  // shows in the event staying unaccepted, which leaves the key to Qt's shortcuts.
  formListener_.takesAltKeys = false;
  QKeyEvent other(QEvent::ShortcutOverride, Qt::Key_P, Qt::AltModifier, "p");
  QApplication::sendEvent(box, &other);
  EXPECT_EQ(formListener_.altKeys, U"rp");
  EXPECT_FALSE(other.isAccepted());
}

TEST_F(Windowing, APasteInAFieldInsertsWhatTheToolkitAnswers) {
  RecordingControl listener;
  listener.pasteAnswer = "4";
  platform::ControlPeer* field =
      add(nullptr, platform::ControlKind::SpinEdit, "Interval", 0, listener);
  field->setText("123");
  showActive();
  field->setFocus();
  auto* edit = static_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(edit, nullptr);
  edit->setSelection(1, 1);  // "2" selected: two characters stay
  QGuiApplication::clipboard()->setText("56789");
  QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
  QApplication::sendEvent(edit, &paste);
  // The listener gets the whole clipboard text and a count of 2, as "1" and "3" stay while the
  // selected "2" is to be replaced.
  EXPECT_EQ(listener.pastes, (std::vector<std::pair<std::string, int>>{{"56789", 2}}));
  // The answer "4" takes the place of the selected "2" between "1" and "3"; nothing of "56789"
  // goes in.
  EXPECT_EQ(edit->text().toStdString(), "143");
}

// A hidden window makes no line edit (making one loads the fonts): a field's edit comes with the
// first show, with the text set while it was hidden, under the field's arrows.
TEST_F(Windowing, ASpinFieldMakesItsEditAtTheFirstShowWithTheTextSetWhileHidden) {
  RecordingControl listener;
  platform::ControlPeer* field = add(nullptr, platform::ControlKind::SpinEdit, "RAM1", 0, listener);
  auto* box = static_cast<QWidget*>(field->handle());
  field->setText("42");
  // Until the first show the text lives in the field alone, and the edit must pick it up when it
  // is made.
  EXPECT_EQ(box->findChild<QLineEdit*>(), nullptr);

  form_->setVisible(true);
  auto* edit = box->findChild<QLineEdit*>();
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->text().toStdString(), "42");
  // With the edit as focus proxy, giving the focus to the field's widget passes it on to the edit.
  EXPECT_EQ(box->focusProxy(), edit);
  // childAt gives the topmost child at a point. Qt stacks a newly made child above its siblings,
  // so an edit made this late would cover the arrows unless it is put below them.
  EXPECT_NE(qobject_cast<QToolButton*>(box->childAt(box->width() - 5, 5)), nullptr)
      << "the up arrow is under the pointer, not the edit";
  field->setText("7");
  EXPECT_EQ(edit->text().toStdString(), "7");
  field->setFocus();
  // Asking for the focus also makes a missing edit, so this checks that an existing one is used
  // again.
  EXPECT_EQ(box->findChildren<QLineEdit*>().size(), 1);
}

// A field given the focus while hidden makes its edit then, so that the focus has a place to go.
TEST_F(Windowing, ASpinFieldFocusedWhileHiddenMakesItsEditThen) {
  RecordingControl listener;
  platform::ControlPeer* field = add(nullptr, platform::ControlKind::SpinEdit, "RAM1", 0, listener);
  field->setText("5");
  field->setFocus();
  // Looked up before the form is shown, so it is the focus request that made the edit.
  auto* edit = static_cast<QWidget*>(field->handle())->findChild<QLineEdit*>();
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->text().toStdString(), "5");
  showActive();
  // The focus asked for while hidden must survive the show without a second request.
  EXPECT_EQ(QApplication::focusWidget(), edit);
}

// A label that sizes itself fits its first text when it is shown and any text at once while it is
// on the screen; a fixed one keeps its size.
TEST_F(Windowing, ALabelThatSizesItselfFollowsItsTextAndAFixedOneKeepsItsSize) {
  platform::ControlSpec text;
  text.kind = platform::ControlKind::Label;
  text.name = "Label2";
  // The width of 20 is too narrow for the text, so any fitting shows as growth.
  text.bounds = {5, 8, 20, 13};
  text.text = "Free Physical Memory:";
  text.autoSize = true;
  controls_.push_back(windowing_.createControl(*form_, nullptr, text, controlListener_));
  auto* grown = static_cast<QWidget*>(controls_.back()->handle());
  form_->setVisible(true);
  const int first = grown->width();
  EXPECT_GT(first, 20);
  EXPECT_EQ(grown->pos(), QPoint(5, 8));
  controls_.back()->setText("Free Physical Memory: 12 345 / 24 102 Mo");
  EXPECT_GT(grown->width(), first);
  EXPECT_EQ(grown->size(), grown->sizeHint());
  controls_.back()->setText("Free Physical Memory:");
  EXPECT_EQ(grown->width(), first) << "a shorter text shrinks it again";

  text.name = "Label4";
  text.autoSize = false;
  // The same narrow bounds with autoSize off, made while the form is on the screen: neither the
  // creation nor a longer text may change the 20 by 13.
  controls_.push_back(windowing_.createControl(*form_, nullptr, text, controlListener_));
  auto* fixed = static_cast<QWidget*>(controls_.back()->handle());
  controls_.back()->setText("Free Physical Memory: 12 345 / 24 102 Mo");
  EXPECT_EQ(fixed->size(), QSize(20, 13));
}

// The texts a label got while off the screen, its window or itself hidden: once shown it has the
// size of the last one, the size a label made with that text has once shown.
struct OffScreenCase {
  // Also used as the test's name, where gtest takes no spaces.
  const char* name;
  bool formHidden;
  bool labelHidden;
};

void PrintTo(const OffScreenCase& c, std::ostream* out) {
  *out << c.name;
}

// The fixture is already a testing::Test, so the parameter comes in through the interface alone;
// TestWithParam would bring in a second Test base.
class OffScreenLabel : public Windowing, public testing::WithParamInterface<OffScreenCase> {};

TEST_P(OffScreenLabel, IsFittedToItsLastTextWhenShown) {
  const OffScreenCase& how = GetParam();
  const std::string last = "Free Physical Memory: 12 345 / 24 102 Mo";
  platform::ControlSpec text;
  text.kind = platform::ControlKind::Label;
  text.bounds = {5, 8, 20, 13};
  text.autoSize = true;
  text.name = "Reference";
  text.text = last;
  controls_.push_back(windowing_.createControl(*form_, nullptr, text, controlListener_));
  auto* lastReference = static_cast<QWidget*>(controls_.back()->handle());
  text.name = "FirstReference";
  text.text = "CPU usage: 0%";
  controls_.push_back(windowing_.createControl(*form_, nullptr, text, controlListener_));
  auto* firstReference = static_cast<QWidget*>(controls_.back()->handle());

  text.name = "Label2";
  // The description still holds the second reference's text, so this label starts with "CPU usage:
  // 0%" and must end with the size of the first reference.
  controls_.push_back(windowing_.createControl(*form_, nullptr, text, controlListener_));
  platform::ControlPeer& label = *controls_.back();
  auto* widget = static_cast<QWidget*>(label.handle());
  form_->setVisible(!how.formHidden);
  label.setVisible(!how.labelHidden);
  // The texts go from long to very short to longest, so a label that kept the size of an earlier
  // one would not match at the end.
  for (const char* caption : {"Free Physical Memory: 1 / 2 Mo", "x", last.c_str()}) {
    label.setText(caption);
  }
  form_->setVisible(true);
  label.setVisible(true);
  // Both references are measured after the show, because a label that sizes itself is fitted to
  // its first text then.
  const QSize fitted = lastReference->size();
  const QSize first = firstReference->size();
  // If both texts had the same size, a label still fitted to its first text would pass unnoticed.
  ASSERT_NE(first, fitted);
  EXPECT_EQ(widget->size(), fitted);
  EXPECT_EQ(widget->pos(), QPoint(5, 8));
  label.setText("CPU usage: 0%");
  EXPECT_EQ(widget->size(), first) << "and follows its text at once from then on";
}

INSTANTIATE_TEST_SUITE_P(Ways, OffScreenLabel,
                         testing::Values(OffScreenCase{"InAHiddenWindow", true, false},
                                         OffScreenCase{"ItselfHidden", false, true},
                                         OffScreenCase{"Both", true, true}),
                         [](const testing::TestParamInfo<OffScreenCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(Windowing, TheToolTipBackgroundIsThePalettesToolTipBaseAsRedGreenBlueFromTheLowByte) {
  // The palette belongs to the whole application, so it is put back as soon as the colour has been
  // read; later tests would otherwise inherit the changed one.
  const QPalette saved = QApplication::palette();
  QPalette palette = saved;
  palette.setColor(QPalette::Active, QPalette::ToolTipBase, QColor(0x12, 0x34, 0x56));
  QApplication::setPalette(palette);
  const platform::Color reported = windowing_.systemColor(platform::SystemColor::InfoBackground);
  QApplication::setPalette(saved);
  // Red 0x12 is the lowest byte, green 0x34 the next and blue 0x56 the third. The three values
  // differ, so swapped channels would show.
  EXPECT_EQ(reported, 0x563412u);
}

}  // namespace
