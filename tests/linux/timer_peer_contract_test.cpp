// The Qt event loop's timers held to the timer peer contract, on the real clock.
#include "contract/timer_peer_contract.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <thread>

#include "platform/linux/event_loop.h"
#include "qt_test_application.h"

namespace contract {

class LinuxTimerBackend {
 public:
  LinuxTimerBackend() { qtApplication(); }
  platform::EventLoop& loop() { return loop_; }
  void dispatchFor(unsigned ms) {
    QEventLoop nested;
    QTimer::singleShot(static_cast<int>(ms), Qt::PreciseTimer, &nested, &QEventLoop::quit);
    nested.exec();
  }
  void busyFor(unsigned ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
  void dispatchPending() { QCoreApplication::processEvents(); }

 private:
  linuxqt::LinuxEventLoop loop_;
};

INSTANTIATE_TYPED_TEST_SUITE_P(LinuxContract, TimerPeerContract, LinuxTimerBackend);

}  // namespace contract
