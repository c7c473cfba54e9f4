// Event loop on QApplication::exec with its idle time and the termination report, modal loops
// left by closing the dialogs and menus that run them, timers on QTimer with Qt::PreciseTimer.
#include "platform/linux/event_loop.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QTimer>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>

namespace linuxqt {

namespace {

class QtTimerPeer : public platform::TimerPeer {
 public:
  explicit QtTimerPeer(std::function<void()> tick) {
    // Coarse timers drift by up to 5 % on a 1 s interval.
    timer_.setTimerType(Qt::PreciseTimer);
    // Held by the connection, which Qt keeps while it calls it: a tick may destroy this peer.
    QObject::connect(&timer_, &QTimer::timeout, [tick = std::move(tick)] { tick(); });
  }

  bool start(unsigned intervalMs) override {
    timer_.start(static_cast<int>(std::min<unsigned>(intervalMs, INT32_MAX)));
    return timer_.isActive();
  }
  void stop() override { timer_.stop(); }

 private:
  QTimer timer_;
};

}  // namespace

void LinuxEventLoop::run() {
  // A quit asked for before the loop started (the form closed while it was made) ends it at once.
  if (quitRequested_) {
    quitRequested_ = false;
    return;
  }
  running_ = true;
  // Idle time: the dispatcher is about to wait for the next event.
  const QMetaObject::Connection idle = QObject::connect(
      QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, [this] {
        if (idle_) idle_();
      });
  QApplication::exec();
  QObject::disconnect(idle);
  running_ = false;
  quitRequested_ = false;
}

void LinuxEventLoop::quit() {
  if (running_) {
    QCoreApplication::exit(0);
  } else {
    quitRequested_ = true;
  }
}

void LinuxEventLoop::leaveModalLoops() {
  // Message boxes are dialogs, and menus run their own loop while they are open.
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (!widget->isVisible()) continue;
    if (auto* dialog = qobject_cast<QDialog*>(widget)) {
      dialog->reject();
    } else if (auto* menu = qobject_cast<QMenu*>(widget)) {
      menu->close();
    }
  }
}

void LinuxEventLoop::terminationRequested() {
  if (terminate_) {
    // A copy: the handler may replace itself.
    const std::function<void()> terminate = terminate_;
    terminate();
  } else {
    quit();
  }
}

std::unique_ptr<platform::TimerPeer> LinuxEventLoop::createTimer(std::function<void()> tick) {
  return std::make_unique<QtTimerPeer>(std::move(tick));
}

}  // namespace linuxqt
