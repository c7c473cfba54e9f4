// The end of the desktop session and the termination signals, both closing the main form.
#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <memory>

#include "platform/event_loop.h"
#include "platform/linux/file_descriptor.h"

class QSessionManager;

namespace linuxqt {

class LinuxWindowing;

// Lives while the QApplication does; one per process, since signal dispositions are.
class SessionWatch : public QObject {
 public:
  SessionWatch(LinuxWindowing& windowing, platform::EventLoop& loop);
  ~SessionWatch() override;
  SessionWatch(const SessionWatch&) = delete;
  SessionWatch& operator=(const SessionWatch&) = delete;

 private:
  void signalArrived();
  void commitData(QSessionManager& manager);

  LinuxWindowing& windowing_;
  platform::EventLoop& loop_;
  // The self-pipe: the handlers write a byte, the loop reads it.
  FileDescriptor readEnd_;
  FileDescriptor writeEnd_;
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace linuxqt
