// Spin field on a QLineEdit with two QToolButtons; no QSpinBox, whose own clamping would fight
// the toolkit's.
#include "platform/linux/spin_edit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QToolButton>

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

class SpinEditPeer : public WidgetPeer {
 public:
  SpinEditPeer(QWidget* box, const platform::ControlSpec& description,
               platform::ControlListener& listener, int hintHidePause)
      : WidgetPeer(box, description, hintHidePause), edit_(new QLineEdit(box)) {
    const int width = description.bounds.width;
    const int height = description.bounds.height;
    edit_->setGeometry(0, 0, width, height);
    edit_->setTextMargins(0, 0, kButtonWidth, 0);
    if (description.maxLength > 0) edit_->setMaxLength(description.maxLength);
    edit_->setText(toQString(description.text));
    edit_->setCursorPosition(0);
    edit_->installEventFilter(new KeyFilter(edit_, listener));
    // Installed last, so it sees the keys first.
    edit_->installEventFilter(new KeyReporter(edit_, listener));
    box->setFocusProxy(edit_);
    QObject::connect(edit_, &QLineEdit::textChanged, [this, &listener](const QString& text) {
      if (!settingText_) listener.nativeTextEdited(text.toStdString());
    });

    const int buttonHeight = (height - 2 * kInset) / 2;
    const int left = width - kInset - kButtonWidth;
    addArrow(box, listener, Qt::UpArrow, +1, QRect(left, kInset, kButtonWidth, buttonHeight));
    addArrow(box, listener, Qt::DownArrow, -1,
             QRect(left, kInset + buttonHeight, kButtonWidth, height - 2 * kInset - buttonHeight));
  }

 protected:
  void showText(const QString& text) override {
    // The same text again must not move the caret or drop the selection.
    if (edit_->text() == text) return;
    settingText_ = true;
    edit_->setText(text);
    settingText_ = false;
    // A field set from code shows the start of its number, as a Windows edit does.
    if (!edit_->hasFocus()) edit_->setCursorPosition(0);
  }

 private:
  void addArrow(QWidget* box, platform::ControlListener& listener, Qt::ArrowType arrow, int step,
                QRect place) {
    auto* button = new QToolButton(box);
    button->setArrowType(arrow);
    button->setFocusPolicy(Qt::NoFocus);
    button->setGeometry(place);
    button->setIconSize(QSize(6, 4));
    QObject::connect(button, &QToolButton::pressed, [this, &listener, step] {
      edit_->setFocus(Qt::MouseFocusReason);
      listener.nativeSpinButton(step, true);
    });
    QObject::connect(button, &QToolButton::released,
                     [&listener, step] { listener.nativeSpinButton(step, false); });
  }

  QLineEdit* edit_;
  bool settingText_ = false;
};

}  // namespace

std::unique_ptr<WidgetPeer> makeSpinEdit(QWidget* parent, const platform::ControlSpec& description,
                                         platform::ControlListener& listener, int hintHidePause) {
  return std::make_unique<SpinEditPeer>(new QWidget(parent), description, listener, hintHidePause);
}

}  // namespace linuxqt
