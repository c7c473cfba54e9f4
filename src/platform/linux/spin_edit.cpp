// Spin field on a QLineEdit with two QToolButtons; no QSpinBox, whose own clamping would fight
// the toolkit's.
#include "platform/linux/spin_edit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QToolButton>
#include <functional>

#include "platform/linux/accessible.h"
#include "platform/linux/appearance.h"

namespace linuxqt {

namespace {

constexpr int kButtonWidth = 15;
constexpr int kInset = 2;  // the edit's frame

int characters(const QString& text) {
  return static_cast<int>(text.toUcs4().size());
}

// Asks the toolkit about each typed character before the edit sees it, and about a pasted text.
class KeyFilter : public QObject {
 public:
  KeyFilter(QLineEdit* edit, platform::ControlListener& listener)
      : QObject(edit), edit_(edit), listener_(listener) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->matches(QKeySequence::Paste)) {
      paste();
      return true;
    }
    switch (key->key()) {
      case Qt::Key_Up:
        listener_.nativeKeyDown(platform::Key::Up);
        return true;
      case Qt::Key_Down:
        listener_.nativeKeyDown(platform::Key::Down);
        return true;
      default:
        break;
    }
    const QString text = key->text();
    if (text.isEmpty()) return false;
    for (const char32_t ch : text.toUcs4()) {
      if (!listener_.nativeCharTyped(ch)) return true;  // refused: the edit never sees it
    }
    return false;
  }

 private:
  void paste() {
    const QString pasted = QGuiApplication::clipboard()->text();
    if (pasted.isEmpty() || edit_->isReadOnly()) return;
    const int kept = characters(edit_->text()) - characters(edit_->selectedText());
    edit_->insert(toQString(listener_.nativePaste(pasted.toStdString(), kept)));
  }

  QLineEdit* edit_;
  platform::ControlListener& listener_;
};

// The field's box: says when it is first shown, so that the edit can be made then. Assistive
// technology sees it as the spin button, with the number and bounds the toolkit last gave.
class SpinBox : public QWidget, public AccessibleSpinField {
 public:
  using QWidget::QWidget;
  std::function<void()> onShown;
  platform::AccessibleValue value;
  std::function<void(int)> onStep;

  platform::AccessibleValue accessibleValue() const override { return value; }
  void stepBy(int step) override {
    if (onStep) onStep(step);
  }

 protected:
  void showEvent(QShowEvent* event) override {
    if (onShown) onShown();
    QWidget::showEvent(event);
  }
};

class SpinEditPeer : public WidgetPeer {
 public:
  SpinEditPeer(SpinBox* box, const platform::ControlSpec& description,
               platform::ControlListener& listener, int hintHidePause)
      : WidgetPeer(box, description, hintHidePause),
        box_(box),
        listener_(listener),
        maxLength_(description.maxLength),
        text_(toQString(description.text)) {
    box->value = description.accessibleValue;
    box->onShown = [this] { makeEdit(); };
    box->onStep = [&listener](int step) {
      listener.nativeKeyDown(step > 0 ? platform::Key::Up : platform::Key::Down);
    };
    const int width = description.bounds.width;
    const int height = description.bounds.height;
    const int buttonHeight = (height - 2 * kInset) / 2;
    const int left = width - kInset - kButtonWidth;
    addArrow(Qt::UpArrow, +1, QRect(left, kInset, kButtonWidth, buttonHeight));
    addArrow(Qt::DownArrow, -1,
             QRect(left, kInset + buttonHeight, kButtonWidth, height - 2 * kInset - buttonHeight));
  }

  void setFocus() override {
    makeEdit();
    WidgetPeer::setFocus();
  }

 protected:
  void showAccessibleValue(const platform::AccessibleValue& value) override {
    box_->value = value;
    announceValue(*box_, value);
  }

  void showText(const QString& text) override {
    if (edit_ == nullptr) {
      text_ = text;
      return;
    }
    // The same text again must not move the caret or drop the selection.
    if (edit_->text() == text) return;
    settingText_ = true;
    edit_->setText(text);
    settingText_ = false;
    // A field set from code shows the start of its number, as a Windows edit does.
    if (!edit_->hasFocus()) edit_->setCursorPosition(0);
  }

 private:
  // Made when the field is first shown or given the focus, not with the window: a line edit lays
  // its text out as it is made, which loads the fonts, and a program that stays in the tray
  // never shows its window.
  void makeEdit() {
    if (edit_ != nullptr) return;
    edit_ = new QLineEdit(box_);
    edit_->setGeometry(0, 0, box_->width(), box_->height());
    edit_->setTextMargins(0, 0, kButtonWidth, 0);
    if (maxLength_ > 0) edit_->setMaxLength(maxLength_);
    edit_->setText(text_);
    edit_->setCursorPosition(0);
    edit_->installEventFilter(new KeyFilter(edit_, listener_));
    // Installed last, so it sees the keys first.
    edit_->installEventFilter(new KeyReporter(edit_, listener_));
    box_->setFocusProxy(edit_);
    announceFocusAs(*edit_, *box_);
    QObject::connect(edit_, &QLineEdit::textChanged, [this](const QString& text) {
      if (!settingText_) listener_.nativeTextEdited(text.toStdString());
    });
    // Under the arrows, which were made first.
    edit_->lower();
    edit_->show();
  }

  void addArrow(Qt::ArrowType arrow, int step, QRect place) {
    auto* button = new QToolButton(box_);
    button->setArrowType(arrow);
    button->setFocusPolicy(Qt::NoFocus);
    button->setGeometry(place);
    button->setIconSize(QSize(6, 4));
    QObject::connect(button, &QToolButton::pressed, [this, step] {
      makeEdit();
      edit_->setFocus(Qt::MouseFocusReason);
      listener_.nativeSpinButton(step, true);
    });
    QObject::connect(button, &QToolButton::released,
                     [this, step] { listener_.nativeSpinButton(step, false); });
  }

  SpinBox* box_;
  platform::ControlListener& listener_;
  const int maxLength_;
  QString text_;  // what the field shows until its edit is made
  QLineEdit* edit_ = nullptr;
  bool settingText_ = false;
};

}  // namespace

std::unique_ptr<WidgetPeer> makeSpinEdit(QWidget* parent, const platform::ControlSpec& description,
                                         platform::ControlListener& listener, int hintHidePause) {
  return std::make_unique<SpinEditPeer>(new SpinBox(parent), description, listener, hintHidePause);
}

}  // namespace linuxqt
