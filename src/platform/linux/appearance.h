// Conversions of the platform's plain values (colours, fonts, images, cursors) to Qt's.
#pragma once

#include <QColor>
#include <QCursor>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QPalette>
#include <QString>
#include <string>
#include <vector>

#include "platform/types.h"

namespace linuxqt {

// The light palette the stored layout's colours were chosen against (Fusion's own), whatever
// palette the desktop gives the application.
QPalette layoutPalette();
QColor toQColor(platform::Color color);
platform::Color fromQColor(const QColor& color);
// "MS Sans Serif" and other faces this machine lacks fall back to a sans face of similar width.
QFont toQFont(const platform::Font& font);
QImage toQImage(const platform::Image& image);
QIcon toQIcon(const platform::Image& image);
// One pixmap a size.
QIcon toQIcon(const std::vector<platform::Image>& sizes);
Qt::CursorShape toCursorShape(platform::Cursor cursor);
inline QString toQString(const std::string& text) {
  return QString::fromUtf8(text);
}

}  // namespace linuxqt
