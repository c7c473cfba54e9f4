// The main form's window: caption, icon, fixed client size, single border without maximise,
// close, move, activation and Alt with a key reported to the toolkit.
#include "platform/linux/form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMenuBar>
#include <QMoveEvent>
#include <QWindow>

#include "platform/linux/appearance.h"
#include "platform/linux/windowing.h"
#include "platform/linux/x11_session.h"

namespace linuxqt {

namespace {

// The character of Alt and a key: its text, or the key itself for a plain letter or digit.
char32_t altKeyCharacter(const QKeyEvent& key) {
  const QList<uint> text = key.text().toUcs4();
  if (text.size() == 1 && text.front() >= 0x20) return text.front();
  const int code = key.key();
  return code > 0x20 && code < 0x7F ? static_cast<char32_t>(code) : 0;
}

// Wayland neither places a window nor tells a client where it is: a place Qt reports there is
// none of the system's, and the one the form was given stays its place.
bool systemReportsPlaces() {
  return !QGuiApplication::platformName().startsWith(QStringLiteral("wayland"));
}

constexpr Qt::WindowFlags kSingleBorder = Qt::Window | Qt::CustomizeWindowHint |
                                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;

}  // namespace

FormWindow::FormWindow(const platform::FormSpec& description, platform::FormListener& listener)
    : QMainWindow(nullptr, kSingleBorder), listener_(listener), client_(new QWidget(this)) {
  setObjectName(toQString(description.name));
  setWindowTitle(toQString(description.caption));
  setFont(toQFont(description.font));
  // One scheme whatever the desktop's: the stored layout's colours (black labels, light grey
  // panels, blue links) were chosen against light controls, so every control keeps the light
  // palette, as classic Windows controls keep theirs under a dark Windows theme.
  setPalette(layoutPalette());
  const QIcon icon = toQIcon(description.icon);
  if (!icon.isNull()) setWindowIcon(icon);
  client_->setFixedSize(description.clientWidth, description.clientHeight);
  // Its own native window, so that the client area can be measured from outside like any other.
  client_->setAttribute(Qt::WA_NativeWindow);
  setCentralWidget(client_);
  // Alt and a key reach the form before the menu bar's shortcuts, from any widget of the window.
  QApplication::instance()->installEventFilter(this);
  // The window follows the client area and the menu bar, and the user cannot resize it.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  moveTo(QPoint(description.position.x, description.position.y));
}

void FormWindow::setMenuItems(QWidget* holder) {
  menuItems_ = holder;
  if (fitted_) fitNow();
}

void FormWindow::fitNow() {
  fitted_ = true;
  if (QWidget* holder = menuItems_.data()) {
    menuItems_.clear();
    auto* bar = new QMenuBar(this);
    bar->addActions(holder->actions());
    QObject::connect(holder, &QObject::destroyed, bar, &QObject::deleteLater);
    setMenuBar(bar);
    // Counted in the layout (a child never shown counts for nothing); it appears with the window.
    bar->show();
  }
  layout()->activate();
  adjustSize();
  // Qt defers a hidden window's geometry; the native window is to have it before it is mapped.
  if (QWindow* native = windowHandle()) native->setGeometry(geometry());
}

void FormWindow::setVisible(bool visible) {
  // Shown or minimised for the first time: sized now, so that a window that stays hidden never
  // measures a text (which loads the fonts).
  if (visible && !fitted_) fitNow();
  QMainWindow::setVisible(visible);
}

bool FormWindow::event(QEvent* event) {
  // Asked before Qt would give the focus to the first widget it made.
  if (event->type() == QEvent::WindowActivate && focusWidget() == nullptr) {
    listener_.nativeFocusWanted();
  }
  return QMainWindow::event(event);
}

bool FormWindow::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress) return false;
  // Key events travel up from the focus widget; the first stop is the one asked.
  QWidget* target = QApplication::focusWidget();
  if (target == nullptr || target->window() != this) target = this;
  if (type == QEvent::KeyPress) {
    if (takenKey_ == 0 || !watched->isWidgetType() ||
        static_cast<QWidget*>(watched)->window() != this) {
      return false;
    }
    // The press of a key the form took: the focus widget must not type it.
    const bool taken = static_cast<QKeyEvent*>(event)->key() == takenKey_;
    takenKey_ = 0;
    return taken;
  }
  if (watched != target) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  const Qt::KeyboardModifiers modifiers =
      key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
  if (modifiers != Qt::AltModifier) return false;
  const char32_t character = altKeyCharacter(*key);
  if (character == 0 || !listener_.nativeAltKey(character)) return false;
  // Taken: no shortcut (the menu bar's letters) gets it, and its press is dropped.
  key->accept();
  takenKey_ = key->key();
  return true;
}

// Positions are those of the client area, not of the frame: the frame's size is known only once
// a window manager has framed the window, and a position read back must place it the same way.
void FormWindow::moveTo(QPoint topLeft) {
  lastPos_ = topLeft;
  setGeometry(QRect(topLeft, size()));
}

void FormWindow::enterEvent(QEnterEvent* event) {
  pointerInside_ = true;
  QMainWindow::enterEvent(event);
}

void FormWindow::leaveEvent(QEvent* event) {
  pointerInside_ = false;
  QMainWindow::leaveEvent(event);
}

void FormWindow::closeEvent(QCloseEvent* event) {
  // The toolkit decides whether the form closes; it hides or destroys the window itself.
  event->ignore();
  listener_.nativeCloseRequested();
}

void FormWindow::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  // A hidden window stays where it was last placed: GNOME Shell, as it unmaps a window, reports
  // its frame's corner as the window's, which would have it creep up by the title bar's height
  // at every hide.
  if (!isVisible() || !systemReportsPlaces() || geometry().topLeft() == lastPos_) return;
  lastPos_ = geometry().topLeft();
  listener_.nativeMoved({lastPos_.x(), lastPos_.y()});
}

LinuxFormPeer::LinuxFormPeer(LinuxWindowing& windowing, const platform::FormSpec& description,
                             platform::FormListener& listener)
    : windowing_(windowing), window_(new FormWindow(description, listener)) {
  // The native window exists from now on, hidden until the toolkit shows it.
  handle_ = reinterpret_cast<platform::NativeHandle>(window_->winId());
}

LinuxFormPeer::~LinuxFormPeer() {
  windowing_.forgetForm(handle_);
  delete window_.data();
}

void LinuxFormPeer::setCaption(const std::string& caption) {
  if (window_) window_->setWindowTitle(toQString(caption));
}

void LinuxFormPeer::setPosition(platform::Point topLeft) {
  if (window_) window_->moveTo(QPoint(topLeft.x, topLeft.y));
}

platform::Rect LinuxFormPeer::frame() const {
  if (!window_) return {};
  const QRect inside = window_->geometry();
  return {inside.x(), inside.y(), inside.width(), inside.height()};
}

void LinuxFormPeer::setVisible(bool visible) {
  if (!window_) return;
  if (!visible) {
    window_->hide();
    return;
  }
  if (!window_->isVisible()) {
    forgetWindowManagerState();
    // Qt may have taken up a place the window manager reported as it hid the window.
    window_->moveTo(window_->place());
  }
  // A window the user minimised comes back as it was before.
  window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
  window_->show();
  window_->raise();
  window_->activateWindow();
}

void LinuxFormPeer::forgetWindowManagerState() {
  xcb_connection_t* connection = x11Connection();
  if (connection == nullptr || window_->windowHandle() == nullptr) return;
  // The window manager erases the state it kept (minimised among it) once the window is
  // withdrawn, but it may do so after Qt has read that state back to map the window again, and
  // the window would then be shown with the minimised mark on it. A window shown from hidden
  // starts from no state.
  const xcb_atom_t state = atomNamed(connection, "_NET_WM_STATE");
  if (state == XCB_ATOM_NONE) return;
  xcb_delete_property(connection, static_cast<xcb_window_t>(window_->winId()), state);
}

}  // namespace linuxqt
