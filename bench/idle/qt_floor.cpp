// The floor the idle program is held to: a Qt Widgets program with one tray icon and one 1 s
// timer, and nothing else. Runs until a signal ends it.
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QTimer>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  // The tray host names the icon's window after this.
  QCoreApplication::setApplicationName(QStringLiteral("qt-floor"));

  QImage image(16, 16, QImage::Format_RGB32);
  image.fill(Qt::darkGreen);
  QSystemTrayIcon icon(QIcon(QPixmap::fromImage(image)));
  icon.setToolTip(QStringLiteral("qt-floor"));
  icon.show();

  int ticks = 0;
  QTimer timer;
  // The program's own timers are precise ones too.
  timer.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
  timer.start(1000);
  return application.exec();
}
