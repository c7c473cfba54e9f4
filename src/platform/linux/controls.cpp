// Panels (sunken bevels, own colour), labels (clickable), push buttons and check boxes; the keys
// and focus changes the toolkit rules on are reported, never acted on here.
#include "platform/linux/controls.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QPushButton>
#include <QShowEvent>

#include "platform/linux/accessible.h"
#include "platform/linux/appearance.h"

namespace linuxqt {

// Wraps Qt widgets as the toolkit's control peers. The WidgetPeer constructor applies what all
// kinds share, then each derived peer adds its text, state and reporting. Calls from the toolkit
// pass through WidgetPeer's setters, which do nothing once the widget is gone, to the showText and
// showChecked hooks. The user's actions travel the other way, through KeyReporter, PointerLabel
// and the clicked signals, to a listener held by reference, which must outlive the widget's
// reporting. A peer's handle is its widget, found by climbing from any inner widget to the nearest
// one marked with kPeerProperty.
platform::NativeHandle peerHandleOf(QWidget* widget, const QWidget* window) {
  for (QWidget* at = widget; at != nullptr; at = at->parentWidget()) {
    if (at->property(kPeerProperty).isValid()) return at->window() == window ? at : nullptr;
  }
  return nullptr;
}

namespace {

// Only a move carries a destination. Its handle is null when no widget has the focus now, or when
// the one that has it is in another window or belongs to no peer.
platform::FocusLoss focusLoss(Qt::FocusReason reason, const QWidget& from) {
  switch (reason) {
    case Qt::ActiveWindowFocusReason:
      return {platform::FocusCause::Deactivated, nullptr};
    case Qt::PopupFocusReason:
    case Qt::MenuBarFocusReason:
      return {platform::FocusCause::Popup, nullptr};
    default:
      // The widget that has the focus is already the new one when the old one hears of it.
      return {platform::FocusCause::Moved,
              peerHandleOf(QApplication::focusWidget(), from.window())};
  }
}

}  // namespace

// A focus loss is reported and still passed on, since the widget has its own work to do on it. The
// Enter and Tab keys are swallowed by returning true, so Qt neither moves the focus nor presses a
// default button by itself.
bool KeyReporter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut && watched->isWidgetType()) {
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    listener_.nativeFocusLost(focusLoss(reason, *static_cast<QWidget*>(watched)));
  }
  if (event->type() == QEvent::KeyPress) {
    switch (static_cast<QKeyEvent*>(event)->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        listener_.nativeKeyDown(platform::Key::Enter);
        return true;
      case Qt::Key_Tab:
        listener_.nativeKeyDown(platform::Key::Tab);
        return true;
      // Qt gives Shift+Tab a key code of its own, so no modifier has to be tested.
      case Qt::Key_Backtab:
        listener_.nativeKeyDown(platform::Key::BackTab);
        return true;
      default:
        break;
    }
  }
  return QObject::eventFilter(watched, event);
}

// Starts from the widget's current palette, so a background set earlier survives a later colour
// change. The Disabled group is left out, which keeps the style's greyed text on a disabled
// control. Three roles are set because widget kinds differ in the one they draw their text with.
void paintTextColor(QWidget& widget, platform::Color color) {
  QPalette palette = widget.palette();
  const QColor qcolor = toQColor(color);
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    palette.setColor(group, QPalette::WindowText, qcolor);
    palette.setColor(group, QPalette::ButtonText, qcolor);
    palette.setColor(group, QPalette::Text, qcolor);
  }
  widget.setPalette(palette);
}

WidgetPeer::WidgetPeer(QWidget* widget, const platform::ControlSpec& description, int hintHidePause)
    : widget_(widget) {
  widget->setObjectName(toQString(description.name));
  widget->setProperty(kPeerProperty, true);
  widget->setGeometry(description.bounds.left, description.bounds.top, description.bounds.width,
                      description.bounds.height);
  widget->setFont(toQFont(description.font));
  paintTextColor(*widget, description.font.color);
  widget->setCursor(toCursorShape(description.cursor));
  if (description.hasBackground) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, toQColor(description.background));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
  }
  if (!description.accessibleName.empty()) {
    widget->setAccessibleName(toQString(description.accessibleName));
  }
  if (description.showHint && !description.hint.empty()) {
    widget->setToolTip(toQString(description.hint));
    widget->setToolTipDuration(hintHidePause);
  }
  widget->setEnabled(description.enabled);
  widget->setVisible(description.visible);
}

WidgetPeer::~WidgetPeer() {
  if (!widget_) return;
  // A widget going away with the focus reports losing it; its listener is going away too.
  for (QObject* child : widget_->findChildren<QObject*>()) {
    // The search covers the whole subtree, so filters on nested widgets go too. Deleting a filter
    // object also uninstalls it, so the deletion below reports nothing through it.
    if (dynamic_cast<KeyReporter*>(child) != nullptr) delete child;
  }
  delete widget_.data();
}

void WidgetPeer::setText(const std::string& text) {
  if (widget_) showText(toQString(text));
}

// The default ignores the text; a panel keeps it that way.
void WidgetPeer::showText(const QString&) {}

void WidgetPeer::setChecked(bool checked) {
  if (widget_) showChecked(checked);
}

void WidgetPeer::setEnabled(bool enabled) {
  if (widget_) widget_->setEnabled(enabled);
}

void WidgetPeer::setVisible(bool visible) {
  if (widget_) widget_->setVisible(visible);
}

void WidgetPeer::setFontColor(platform::Color color) {
  if (widget_) paintTextColor(*widget_, color);
}

void WidgetPeer::setAccessibleValue(const platform::AccessibleValue& value) {
  if (widget_) showAccessibleValue(value);
}

void WidgetPeer::setFocus() {
  // The toolkit moves the focus by the keyboard's rules (Tab, a mnemonic, the window's
  // activation): as after Tab, the control draws its focus mark.
  if (widget_) widget_->setFocus(Qt::TabFocusReason);
}

namespace {

// Takes no listener and installs no filter, so a panel reports nothing itself.
class PanelPeer : public WidgetPeer {
 public:
  PanelPeer(QWidget* parent, const platform::ControlSpec& description, int hintHidePause)
      : WidgetPeer(makeFrame(parent, description), description, hintHidePause) {}

 private:
  // Static because it runs before the base class is constructed, to supply the widget the base
  // needs.
  static QFrame* makeFrame(QWidget* parent, const platform::ControlSpec& description) {
    auto* frame = new QFrame(parent);
    // Inner and outer bevel lowered: two sunken lines.
    frame->setFrameStyle(QFrame::Panel | (description.lowered ? QFrame::Sunken : QFrame::Raised));
    frame->setLineWidth(2);
    return frame;
  }
};

// The caption still shows its marked letter, but Alt and that letter are the toolkit's to decide:
// the form reports them.
void withoutOwnShortcut(QAbstractButton& button) {
  // Qt derives a shortcut from the marked letter on each setText: "&Save" would click on Alt+S.
  // This must therefore follow every change of the text.
  button.setShortcut(QKeySequence());
}

// Reports the pointer's events over the label as they come; the toolkit makes clicks of them.
// One that sizes itself to its text is sized when it is shown, for a text set while it was not
// (its first one included): fitting shapes the whole text, which loads the fonts, and the window
// spends most of its life hidden while its status lines change every second. Nothing reads a
// label's size while it is off the screen.
class PointerLabel : public QLabel {
 public:
  PointerLabel(QWidget* parent, platform::ControlListener& listener)
      : QLabel(parent), listener_(listener) {
    // Otherwise Qt sends moves only while a mouse button is held down.
    setMouseTracking(true);
  }

  void setAutoSize(bool autoSize) {
    autoSize_ = autoSize;
    fitToText();
  }

  void fitToText() {
    if (!autoSize_) return;
    if (isVisible()) {
      fitNow();
    } else {
      fitPending_ = true;
    }
  }

 protected:
  void showEvent(QShowEvent* event) override {
    if (fitPending_) fitNow();
    QLabel::showEvent(event);
  }
  void mousePressEvent(QMouseEvent* event) override {
    report(platform::PointerAction::Press, event);
  }
  // Qt sends the second press of a double click as this event instead of a press, so the sequence
  // reported is Press, Release, DoublePress, Release.
  void mouseDoubleClickEvent(QMouseEvent* event) override {
    report(platform::PointerAction::DoublePress, event);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    report(platform::PointerAction::Release, event);
  }
  void mouseMoveEvent(QMouseEvent* event) override { report(platform::PointerAction::Move, event); }

 private:
  void report(platform::PointerAction action, QMouseEvent* event) {
    // A move has no button of its own in Qt, so it is reported with Left; the button means
    // something only for the other actions.
    platform::MouseButton button = platform::MouseButton::Left;
    if (event->button() == Qt::RightButton) button = platform::MouseButton::Right;
    if (event->button() == Qt::MiddleButton) button = platform::MouseButton::Middle;
    // The position is relative to the label and fractional; it is rounded, so 10.6 becomes 11.
    const QPoint at = event->position().toPoint();
    listener_.nativePointer({action, button, {at.x(), at.y()}});
    // An accepted event is not offered to the parent widget, which would otherwise see the same
    // press.
    event->accept();
  }

  void fitNow() {
    // Cleared even when automatic sizing has been turned off since, so a stale request does not
    // linger.
    fitPending_ = false;
    if (autoSize_) resize(sizeHint());
  }

  bool autoSize_ = false;
  bool fitPending_ = false;

 protected:
  platform::ControlListener& listener_;
};

// A label that assistive technology sees as a link: its action is the toolkit's to carry out,
// after the request has had its answer.
class LinkLabel : public PointerLabel, public AccessibleLink {
 public:
  using PointerLabel::PointerLabel;
  void activateLink() override {
    QMetaObject::invokeMethod(
        this, [this] { listener_.nativeAccessibleAction(); }, Qt::QueuedConnection);
  }
};

class LabelPeer : public WidgetPeer {
 public:
  LabelPeer(PointerLabel* label, const platform::ControlSpec& description, int hintHidePause)
      : WidgetPeer(label, description, hintHidePause), label_(label) {
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Plain text keeps Qt from reading a caption such as "<b>" as markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(toQString(description.text));
    // Comes after the font and the text are in place, since both decide the size.
    label->setAutoSize(description.autoSize);
  }

 protected:
  void showText(const QString& text) override {
    // An unchanged text costs neither a repaint nor a new fitting, which matters for lines that
    // are set over and over.
    if (label_->text() == text) return;
    label_->setText(text);
    label_->fitToText();
  }

 private:
  // Not owned: the base deletes it, and its setters check that the widget is still there before
  // they call showText.
  PointerLabel* label_;
};

// Draws a dotted focus mark inside its face while it has the focus: the style marks a focused
// button as it marks the default one, so that the default button with the focus looked the same
// as without it.
class FocusMarkedButton : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPushButton::paintEvent(event);
    if (!hasFocus()) return;
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::ButtonText), 1, Qt::DotLine));
    painter.drawRect(rect().adjusted(3, 3, -4, -4));
  }
};

class ButtonPeer : public WidgetPeer {
 public:
  ButtonPeer(QPushButton* button, const platform::ControlSpec& description,
             platform::ControlListener& listener, int hintHidePause)
      : WidgetPeer(button, description, hintHidePause), button_(button) {
    showText(toQString(description.text));
    button->setDefault(description.isDefault);
    // With auto-default on, a button in a dialog would become the default one just by taking the
    // focus.
    button->setAutoDefault(false);
    // The button is the filter's parent, which is how the WidgetPeer destructor finds it.
    button->installEventFilter(new KeyReporter(button, listener));
    // The connection ends with the button, so the captured listener is not called after that.
    QObject::connect(button, &QPushButton::clicked, [&listener] { listener.nativeClick(); });
  }

 protected:
  void showText(const QString& text) override {
    if (button_->text() == text) return;
    button_->setText(text);
    withoutOwnShortcut(*button_);
  }

 private:
  QPushButton* button_;
};

// Qt flips the box before it emits clicked, so the new state already shows when the listener hears
// of the click.
class CheckBoxPeer : public WidgetPeer {
 public:
  CheckBoxPeer(QCheckBox* box, const platform::ControlSpec& description,
               platform::ControlListener& listener, int hintHidePause)
      : WidgetPeer(box, description, hintHidePause), box_(box) {
    showText(toQString(description.text));
    box->setChecked(description.checked);
    box->installEventFilter(new KeyReporter(box, listener));
    // Only the user's clicks: a state set from code is the toolkit's own doing.
    QObject::connect(box, &QCheckBox::clicked, [&listener] { listener.nativeClick(); });
  }

 protected:
  void showText(const QString& text) override {
    if (box_->text() == text) return;
    box_->setText(text);
    withoutOwnShortcut(*box_);
  }
  // Setting the state from code does not emit clicked, so the toolkit gets no echo of its own
  // call.
  void showChecked(bool checked) override { box_->setChecked(checked); }

 private:
  QCheckBox* box_;
};

}  // namespace

std::unique_ptr<WidgetPeer> makePanel(QWidget* parent, const platform::ControlSpec& description,
                                      int hintHidePause) {
  return std::make_unique<PanelPeer>(parent, description, hintHidePause);
}

std::unique_ptr<WidgetPeer> makeLabel(QWidget* parent, const platform::ControlSpec& description,
                                      platform::ControlListener& listener, int hintHidePause) {
  PointerLabel* label = description.accessibleRole == platform::AccessibleRole::Link
                            ? new LinkLabel(parent, listener)
                            : new PointerLabel(parent, listener);
  return std::make_unique<LabelPeer>(label, description, hintHidePause);
}

std::unique_ptr<WidgetPeer> makeButton(QWidget* parent, const platform::ControlSpec& description,
                                       platform::ControlListener& listener, int hintHidePause) {
  return std::make_unique<ButtonPeer>(new FocusMarkedButton(parent), description, listener,
                                      hintHidePause);
}

std::unique_ptr<WidgetPeer> makeCheckBox(QWidget* parent, const platform::ControlSpec& description,
                                         platform::ControlListener& listener, int hintHidePause) {
  return std::make_unique<CheckBoxPeer>(new QCheckBox(parent), description, listener,
                                        hintHidePause);
}

}  // namespace linuxqt
