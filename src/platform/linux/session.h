// The end of the desktop session, closing the main form, and the termination signals, reported to
// the event loop.
#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <memory>

#include "platform/linux/event_loop.h"
#include "platform/linux/file_descriptor.h"

class QSessionManager;

namespace linuxqt {

class LinuxWindowing;

// Lives while the QApplication does; one per process, since signal dispositions are.
class SessionWatch : public QObject {
 public:
  SessionWatch(LinuxWindowing& windowing, LinuxEventLoop& loop);
  ~SessionWatch() override;
  SessionWatch(const SessionWatch&) = delete;
  SessionWatch& operator=(const SessionWatch&) = delete;

 private:
  void signalArrived();
  void commitData(QSessionManager& manager);

  LinuxWindowing& windowing_;
  LinuxEventLoop& loop_;
  // The self-pipe: the handlers write a byte, the loop reads it.
  FileDescriptor readEnd_;
  FileDescriptor writeEnd_;
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace linuxqt
