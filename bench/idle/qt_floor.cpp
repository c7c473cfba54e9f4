// The floor the idle program is held to: a Qt Widgets program with one tray icon and one 1 s
// timer, and nothing else. Runs until a signal ends it.
//   qt_floor [--reads]
// With --reads, each tick also reads /proc/meminfo and /proc/stat once, from files kept open, as
// the program's status and CPU ticks must: the share of the program's second that is the kernel's.
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QTimer>

#include <cstdlib>
#include <cstring>

namespace {

// One read from the start with room to spare, as the program reads a /proc file.
void readWhole(int file) {
  static char text[16384];
  if (pread(file, text, sizeof text, 0) < 0) std::abort();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const bool reads = argc > 1 && std::strcmp(argv[1], "--reads") == 0;
  // The tray host names the icon's window after this.
  QCoreApplication::setApplicationName(QStringLiteral("qt-floor"));

  QImage image(16, 16, QImage::Format_RGB32);
  image.fill(Qt::darkGreen);
  QSystemTrayIcon icon(QIcon(QPixmap::fromImage(image)));
  icon.setToolTip(QStringLiteral("qt-floor"));
  icon.show();

  const int meminfo = reads ? open("/proc/meminfo", O_RDONLY | O_CLOEXEC) : -1;
  const int stat = reads ? open("/proc/stat", O_RDONLY | O_CLOEXEC) : -1;
  if (reads && (meminfo < 0 || stat < 0)) return 1;
  int ticks = 0;
  QTimer timer;
  // The program's own timers are precise ones too.
  timer.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer, &QTimer::timeout, [&ticks, reads, meminfo, stat] {
    ++ticks;
    if (reads) {
      readWhole(meminfo);
      readWhole(stat);
    }
  });
  timer.start(1000);
  return application.exec();
}
