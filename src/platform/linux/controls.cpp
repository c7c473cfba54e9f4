// Panels (sunken bevels, own colour), labels (clickable), push buttons and check boxes; each keeps
// its tab order for the form to chain.
#include "platform/linux/controls.h"

#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include "platform/linux/appearance.h"

namespace linuxqt {

bool EnterReporter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      listener_.nativeKeyDown(platform::Key::Enter);
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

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
  widget->setProperty(kTabOrderProperty, description.tabOrder);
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
  if (description.showHint && !description.hint.empty()) {
    widget->setToolTip(toQString(description.hint));
    widget->setToolTipDuration(hintHidePause);
  }
  widget->setEnabled(description.enabled);
  widget->setVisible(description.visible);
}

WidgetPeer::~WidgetPeer() {
  delete widget_.data();
}

void WidgetPeer::setText(const std::string& text) {
  if (widget_) showText(toQString(text));
}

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

namespace {

class PanelPeer : public WidgetPeer {
 public:
  PanelPeer(QWidget* parent, const platform::ControlSpec& description, int hintHidePause)
      : WidgetPeer(makeFrame(parent, description), description, hintHidePause) {}

 private:
  static QFrame* makeFrame(QWidget* parent, const platform::ControlSpec& description) {
    auto* frame = new QFrame(parent);
    // Inner and outer bevel lowered: two sunken lines.
    frame->setFrameStyle(QFrame::Panel | (description.lowered ? QFrame::Sunken : QFrame::Raised));
    frame->setLineWidth(2);
    return frame;
  }
};

class ClickableLabel : public QLabel {
 public:
  ClickableLabel(QWidget* parent, platform::ControlListener& listener)
      : QLabel(parent), listener_(listener) {}

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
      listener_.nativeClick();
    }
  }

 private:
  platform::ControlListener& listener_;
};

class LabelPeer : public WidgetPeer {
 public:
  LabelPeer(ClickableLabel* label, const platform::ControlSpec& description, int hintHidePause)
      : WidgetPeer(label, description, hintHidePause),
        label_(label),
        autoSize_(description.autoSize) {
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setTextFormat(Qt::PlainText);
    label->setText(toQString(description.text));
    fitToText();
  }

 protected:
  void showText(const QString& text) override {
    if (label_->text() == text) return;
    label_->setText(text);
    fitToText();
  }

 private:
  void fitToText() {
    if (autoSize_) label_->resize(label_->sizeHint());
  }

  ClickableLabel* label_;
  bool autoSize_ = false;
};

class ButtonPeer : public WidgetPeer {
 public:
  ButtonPeer(QPushButton* button, const platform::ControlSpec& description,
             platform::ControlListener& listener, int hintHidePause)
      : WidgetPeer(button, description, hintHidePause), button_(button) {
    button->setText(toQString(description.text));
    button->setDefault(description.isDefault);
    button->setAutoDefault(false);
    button->installEventFilter(new EnterReporter(button, listener));
    QObject::connect(button, &QPushButton::clicked, [&listener] { listener.nativeClick(); });
  }

 protected:
  void showText(const QString& text) override {
    if (button_->text() != text) button_->setText(text);
  }

 private:
  QPushButton* button_;
};

class CheckBoxPeer : public WidgetPeer {
 public:
  CheckBoxPeer(QCheckBox* box, const platform::ControlSpec& description,
               platform::ControlListener& listener, int hintHidePause)
      : WidgetPeer(box, description, hintHidePause), box_(box) {
    box->setText(toQString(description.text));
    box->setChecked(description.checked);
    box->installEventFilter(new EnterReporter(box, listener));
    // Only the user's clicks: a state set from code is the toolkit's own doing.
    QObject::connect(box, &QCheckBox::clicked, [&listener] { listener.nativeClick(); });
  }

 protected:
  void showText(const QString& text) override {
    if (box_->text() != text) box_->setText(text);
  }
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
  return std::make_unique<LabelPeer>(new ClickableLabel(parent, listener), description,
                                     hintHidePause);
}

std::unique_ptr<WidgetPeer> makeButton(QWidget* parent, const platform::ControlSpec& description,
                                       platform::ControlListener& listener, int hintHidePause) {
  return std::make_unique<ButtonPeer>(new QPushButton(parent), description, listener,
                                      hintHidePause);
}

std::unique_ptr<WidgetPeer> makeCheckBox(QWidget* parent, const platform::ControlSpec& description,
                                         platform::ControlListener& listener, int hintHidePause) {
  return std::make_unique<CheckBoxPeer>(new QCheckBox(parent), description, listener,
                                        hintHidePause);
}

}  // namespace linuxqt
