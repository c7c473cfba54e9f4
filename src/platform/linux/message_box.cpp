// Message boxes on QMessageBox: the stop icon and OK; no other icons or buttons are asked for.
#include "platform/linux/message_box.h"

#include <QMessageBox>

#include "platform/linux/appearance.h"

namespace linuxqt {

void showMessageBox(const std::string& text, const std::string& caption,
                    platform::MessageIcon icon) {
  const QMessageBox::Icon shown =
      icon == platform::MessageIcon::Stop ? QMessageBox::Critical : QMessageBox::NoIcon;
  QMessageBox box(shown, toQString(caption), toQString(text), QMessageBox::Ok);
  box.setTextFormat(Qt::PlainText);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

}  // namespace linuxqt
