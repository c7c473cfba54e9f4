// The main form's window: caption, icon, fixed client size, single border without maximise,
// close and move reported to the toolkit. Minimising is left to the window manager.
#include "platform/linux/form.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QMoveEvent>
#include <QWindow>
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/linux/appearance.h"
#include "platform/linux/controls.h"
#include "platform/linux/windowing.h"

namespace linuxqt {

namespace {

using TabStops = std::vector<std::pair<std::vector<int>, QWidget*>>;

// The controls below parent, each with the tab orders of its panels and its own; creation order
// otherwise, as children() keeps it.
void collectTabStops(const QWidget& parent, std::vector<int>& path, TabStops& stops) {
  for (QObject* child : parent.children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    if (widget == nullptr) continue;
    const QVariant order = widget->property(kTabOrderProperty);
    if (!order.isValid()) continue;
    path.push_back(order.toInt());
    // A spin field takes the focus in its edit.
    QWidget* target = widget->focusProxy() != nullptr ? widget->focusProxy() : widget;
    if ((target->focusPolicy() & Qt::TabFocus) != 0) stops.emplace_back(path, target);
    collectTabStops(*widget, path, stops);
    path.pop_back();
  }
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
  const QIcon icon = toQIcon(description.icon);
  if (!icon.isNull()) setWindowIcon(icon);
  client_->setFixedSize(description.clientWidth, description.clientHeight);
  // Its own native window, so that the client area can be measured from outside like any other.
  client_->setAttribute(Qt::WA_NativeWindow);
  setCentralWidget(client_);
  // The window follows the client area and the menu bar, and the user cannot resize it.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  fitToContents();
  moveTo(QPoint(description.position.x, description.position.y));
}

void FormWindow::fitToContents() {
  layout()->activate();
  adjustSize();
  // Qt defers a hidden window's geometry; the native window is to have it already.
  if (QWindow* native = windowHandle()) native->setGeometry(geometry());
}

void FormWindow::orderTabs() {
  std::vector<int> path;
  TabStops stops;
  collectTabStops(*client_, path, stops);
  std::stable_sort(stops.begin(), stops.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  if (stops.empty()) return;
  // Tab chains form a ring through the window, and setTabOrder(a, b) moves only b: the first stop
  // takes the place of the one met first from the window, so that it gets the focus on showing.
  for (QWidget* at = nextInFocusChain(); at != this; at = at->nextInFocusChain()) {
    const auto stop = std::find_if(stops.begin(), stops.end(),
                                   [at](const auto& entry) { return entry.second == at; });
    if (stop == stops.end()) continue;
    if (stop != stops.begin()) QWidget::setTabOrder(at, stops.front().second);
    break;
  }
  for (std::size_t i = 1; i < stops.size(); ++i) {
    QWidget::setTabOrder(stops[i - 1].second, stops[i].second);
  }
}

// Positions are those of the client area, not of the frame: the frame's size is known only once
// a window manager has framed the window, and a position read back must place it the same way.
void FormWindow::moveTo(QPoint topLeft) {
  lastPos_ = topLeft;
  setGeometry(QRect(topLeft, size()));
}

void FormWindow::closeEvent(QCloseEvent* event) {
  // The toolkit decides whether the form closes; it hides or destroys the window itself.
  event->ignore();
  listener_.nativeCloseRequested();
}

void FormWindow::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  if (!systemReportsPlaces() || geometry().topLeft() == lastPos_) return;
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

void LinuxFormPeer::setVisible(bool visible) {
  if (!window_) return;
  if (!visible) {
    window_->hide();
    return;
  }
  window_->show();
  window_->raise();
  window_->activateWindow();
}

}  // namespace linuxqt
