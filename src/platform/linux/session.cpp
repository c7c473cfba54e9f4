// SIGTERM, SIGINT and SIGHUP through a self-pipe (the handler only writes a byte), and Qt's
// session manager's commit request; session save and restore are left out.
#include "platform/linux/session.h"

#include <fcntl.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QSessionManager>
#include <cerrno>
#include <csignal>
#include <stdexcept>

#include "platform/linux/windowing.h"

namespace linuxqt {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

volatile sig_atomic_t signalPipe = -1;

extern "C" void onSignal(int number) {
  const int saved = errno;
  const auto byte = static_cast<unsigned char>(number);
  if (signalPipe >= 0) (void)!::write(signalPipe, &byte, 1);
  errno = saved;
}

}  // namespace

SessionWatch::SessionWatch(LinuxWindowing& windowing, LinuxEventLoop& loop)
    : windowing_(windowing), loop_(loop) {
  int ends[2] = {-1, -1};
  if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
    throw std::runtime_error("cannot watch for termination signals: no pipe");
  }
  readEnd_ = FileDescriptor(ends[0]);
  writeEnd_ = FileDescriptor(ends[1]);
  notifier_ = std::make_unique<QSocketNotifier>(readEnd_.get(), QSocketNotifier::Read);
  connect(notifier_.get(), &QSocketNotifier::activated, this, &SessionWatch::signalArrived);
  connect(qGuiApp, &QGuiApplication::commitDataRequest, this, &SessionWatch::commitData,
          Qt::DirectConnection);
  // Last, so that nothing above can fail with the handlers pointing at a pipe about to close.
  signalPipe = writeEnd_.get();
  struct sigaction action = {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int number : kSignals) ::sigaction(number, &action, nullptr);
}

SessionWatch::~SessionWatch() {
  for (int number : kSignals) ::signal(number, SIG_DFL);
  signalPipe = -1;
}

void SessionWatch::signalArrived() {
  unsigned char bytes[64];
  bool any = false;
  while (::read(readEnd_.get(), bytes, sizeof bytes) > 0) any = true;
  if (!any) return;
  // What the program does then, whatever loop is open, is the toolkit's to decide.
  loop_.terminationRequested();
}

void SessionWatch::commitData(QSessionManager& manager) {
  platform::FormListener* form = windowing_.mainFormListener();
  if (form != nullptr && !form->nativeQueryEndSession() && manager.allowsInteraction()) {
    manager.cancel();
  }
}

}  // namespace linuxqt
