// The control peers: panel, label, push button and check box on Qt widgets. The spin field has
// its own file.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "platform/windowing.h"

namespace linuxqt {

// The dynamic property that marks the widget of a control peer.
inline constexpr char kPeerProperty[] = "tavorixPeer";

// Reports Enter and Tab in a control to the toolkit and eats them (the toolkit presses the default
// button and moves the focus), and reports where the focus went when the control loses it.
class KeyReporter : public QObject {
 public:
  KeyReporter(QObject* parent, platform::ControlListener& listener)
      : QObject(parent), listener_(listener) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  platform::ControlListener& listener_;
};

// The peer handle of the control that holds this widget (a spin field's edit is its field's), when
// it sits in `window`; null otherwise.
platform::NativeHandle peerHandleOf(QWidget* widget, const QWidget* window);

// What every control peer shares: the widget, placed and dressed from its description.
class WidgetPeer : public platform::ControlPeer {
 public:
  ~WidgetPeer() override;
  void setText(const std::string& text) override;
  void setChecked(bool checked) override;
  void setEnabled(bool enabled) override;
  void setVisible(bool visible) override;
  void setFontColor(platform::Color color) override;
  void setAccessibleValue(const platform::AccessibleValue& value) override;
  void setFocus() override;
  // Qt already sends every event of a press to the widget pressed, until the release.
  void setPointerCapture(bool) override {}
  platform::NativeHandle handle() const override { return widget_.data(); }

  // Where the children of this control sit.
  QWidget* widget() const { return widget_; }

 protected:
  // Takes the widget over (it already has its Qt parent) and applies the description to it.
  WidgetPeer(QWidget* widget, const platform::ControlSpec& description, int hintHidePause);
  virtual void showText(const QString& text);
  virtual void showChecked(bool) {}
  virtual void showAccessibleValue(const platform::AccessibleValue&) {}

 private:
  QPointer<QWidget> widget_;
};

std::unique_ptr<WidgetPeer> makePanel(QWidget* parent, const platform::ControlSpec& description,
                                      int hintHidePause);
std::unique_ptr<WidgetPeer> makeLabel(QWidget* parent, const platform::ControlSpec& description,
                                      platform::ControlListener& listener, int hintHidePause);
std::unique_ptr<WidgetPeer> makeButton(QWidget* parent, const platform::ControlSpec& description,
                                       platform::ControlListener& listener, int hintHidePause);
std::unique_ptr<WidgetPeer> makeCheckBox(QWidget* parent, const platform::ControlSpec& description,
                                         platform::ControlListener& listener, int hintHidePause);

// The colour roles a control's text is drawn in.
void paintTextColor(QWidget& widget, platform::Color color);

}  // namespace linuxqt
