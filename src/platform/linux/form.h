// The form peer: a top-level window of fixed client size, with the menu bar above the client area.
#pragma once

#include <QMainWindow>
#include <QPointer>

#include "platform/windowing.h"

namespace linuxqt {

class LinuxWindowing;

class FormWindow : public QMainWindow {
 public:
  FormWindow(const platform::FormSpec& description, platform::FormListener& listener);

  // Where the controls without a panel sit: exactly the form's client area.
  QWidget* clientArea() const { return client_; }
  void moveTo(QPoint topLeft);
  // The place it was last given or last moved to while shown.
  QPoint place() const { return lastPos_; }
  // The menu bar shows the holder's actions (menus among them) and goes with the holder. The bar
  // is made, and the window sized to it, now if the window was shown before, else when it is
  // first shown or minimised: a bar loads its extension button's picture, and the image plugins
  // with it, and measuring its texts loads the fonts, none of which a window that stays hidden
  // needs.
  void setMenuItems(QWidget* holder);
  void setVisible(bool visible) override;
  // Whether the pointer is inside the window, by the enter and leave events it got.
  bool pointerInside() const { return pointerInside_; }

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void fitNow();

  platform::FormListener& listener_;
  bool fitted_ = false;          // sized to its contents once: it has been shown
  QPointer<QWidget> menuItems_;  // the bar's items, until the bar is made
  bool pointerInside_ = false;
  QWidget* client_;
  QPoint lastPos_;
  int takenKey_ = 0;  // Alt and this key went to the form; its press is still to come
};

class LinuxFormPeer : public platform::FormPeer {
 public:
  LinuxFormPeer(LinuxWindowing& windowing, const platform::FormSpec& description,
                platform::FormListener& listener);
  ~LinuxFormPeer() override;

  void setCaption(const std::string& caption) override;
  void setPosition(platform::Point topLeft) override;
  platform::Rect frame() const override;
  void setVisible(bool visible) override;
  platform::NativeHandle handle() const override { return handle_; }

  FormWindow* window() const { return window_; }

 private:
  void forgetWindowManagerState();

  LinuxWindowing& windowing_;
  QPointer<FormWindow> window_;
  platform::NativeHandle handle_ = nullptr;
};

}  // namespace linuxqt
