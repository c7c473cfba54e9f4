// Colours, fonts, images and cursors in Qt's terms; fonts are matched by fontconfig.
#include "platform/linux/appearance.h"

#include <QPixmap>
#include <QStringList>

namespace linuxqt {

QPalette layoutPalette() {
  struct RoleColors {
    QPalette::ColorRole role;
    QRgb enabled;   // active and inactive
    QRgb disabled;  // greyed
  };
  static constexpr RoleColors kColors[] = {
      {QPalette::WindowText, 0x000000, 0xbebebe},
      {QPalette::Button, 0xefefef, 0xefefef},
      {QPalette::Light, 0xffffff, 0xffffff},
      {QPalette::Midlight, 0xcacaca, 0xcacaca},
      {QPalette::Dark, 0x9f9f9f, 0xbebebe},
      {QPalette::Mid, 0xb8b8b8, 0xb8b8b8},
      {QPalette::Text, 0x000000, 0xbebebe},
      {QPalette::BrightText, 0xffffff, 0xffffff},
      {QPalette::ButtonText, 0x000000, 0xbebebe},
      {QPalette::Base, 0xffffff, 0xefefef},
      {QPalette::Window, 0xefefef, 0xefefef},
      {QPalette::Shadow, 0x767676, 0xb1b1b1},
      {QPalette::Highlight, 0x308cc6, 0x919191},
      {QPalette::HighlightedText, 0xffffff, 0xffffff},
      {QPalette::Link, 0x0000ff, 0x0000ff},
      {QPalette::LinkVisited, 0xff00ff, 0xff00ff},
      {QPalette::AlternateBase, 0xf7f7f7, 0xf7f7f7},
      {QPalette::ToolTipBase, 0xffffdc, 0xffffdc},
      {QPalette::ToolTipText, 0x000000, 0x000000},
      {QPalette::PlaceholderText, 0x000000, 0x000000},
  };
  QPalette palette;
  for (const RoleColors& colors : kColors) {
    palette.setColor(QPalette::Active, colors.role, QColor(colors.enabled));
    palette.setColor(QPalette::Inactive, colors.role, QColor(colors.enabled));
    palette.setColor(QPalette::Disabled, colors.role, QColor(colors.disabled));
  }
  return palette;
}

QColor toQColor(platform::Color color) {
  return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                static_cast<int>((color >> 16) & 0xFF));
}

platform::Color fromQColor(const QColor& color) {
  return static_cast<platform::Color>(color.red()) |
         static_cast<platform::Color>(color.green()) << 8 |
         static_cast<platform::Color>(color.blue()) << 16;
}

QFont toQFont(const platform::Font& font) {
  // Liberation Sans has Arial's metrics, the nearest to the bitmap face the layout was drawn in.
  QStringList families{"Liberation Sans", "Arimo", "Arial", "Nimbus Sans", "DejaVu Sans"};
  if (font.face != "MS Sans Serif" && !font.face.empty()) families.prepend(toQString(font.face));
  QFont qfont;
  qfont.setFamilies(families);
  qfont.setStyleHint(QFont::SansSerif);
  // A negative height is the em height, which is what a pixel size is.
  const int pixels = font.height < 0 ? -font.height : font.height;
  if (pixels > 0) qfont.setPixelSize(pixels);
  qfont.setBold(font.bold);
  qfont.setUnderline(font.underline);
  // The bitmap face sets its letters a little tighter than its stand-ins at the same height, and
  // the layout's fixed sizes and space-padded captions were measured in it.
  if (font.face == "MS Sans Serif" && pixels > 0) {
    qfont.setLetterSpacing(QFont::AbsoluteSpacing, -0.15 * pixels / 11.0);
  }
  return qfont;
}

QImage toQImage(const platform::Image& image) {
  const auto expected =
      static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
  if (image.width <= 0 || image.height <= 0 || image.pixels.size() != expected) return {};
  QImage result(image.width, image.height, QImage::Format_ARGB32);
  for (int y = 0; y < image.height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
    for (int x = 0; x < image.width; ++x) line[x] = image.at(x, y);
  }
  return result;
}

QIcon toQIcon(const platform::Image& image) {
  return toQIcon(std::vector<platform::Image>{image});
}

QIcon toQIcon(const std::vector<platform::Image>& sizes) {
  QIcon icon;
  for (const platform::Image& image : sizes) {
    const QImage qimage = toQImage(image);
    if (!qimage.isNull()) icon.addPixmap(QPixmap::fromImage(qimage));
  }
  return icon;
}

Qt::CursorShape toCursorShape(platform::Cursor cursor) {
  switch (cursor) {
    case platform::Cursor::HandPoint:
      return Qt::PointingHandCursor;
    case platform::Cursor::Help:
      return Qt::WhatsThisCursor;
    case platform::Cursor::Default:
      break;
  }
  return Qt::ArrowCursor;
}

}  // namespace linuxqt
