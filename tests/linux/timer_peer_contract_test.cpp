// The Qt event loop's timers held to the timer peer contract, on the real clock.
#include "contract/timer_peer_contract.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <thread>

#include "platform/linux/event_loop.h"

namespace contract {

class LinuxTimerBackend {
 public:
  LinuxTimerBackend() {
    // Qt allows one application a process; another test may have made it.
    static int argc = 1;
    static char name[] = "linux_tests";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr) {
      static QCoreApplication application(argc, argv);
    }
  }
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

INSTANTIATE_TYPED_TEST_SUITE_P(Linux, TimerPeerContract, LinuxTimerBackend);

}  // namespace contract
