// Message boxes on QMessageBox: the stop or the information icon and OK, or the question icon with
// Yes and No.
#include "platform/linux/message_box.h"

#include <QMessageBox>

#include "platform/linux/appearance.h"

namespace linuxqt {

void showMessageBox(const std::string& text, const std::string& caption,
                    platform::MessageIcon icon) {
  const QMessageBox::Icon shown =
      icon == platform::MessageIcon::Stop ? QMessageBox::Critical : QMessageBox::Information;
  QMessageBox box(shown, toQString(caption), toQString(text), QMessageBox::Ok);
  box.setTextFormat(Qt::PlainText);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

bool askYesNo(const std::string& question, const std::string& caption) {
  QMessageBox box(QMessageBox::Question, toQString(caption), toQString(question),
                  QMessageBox::Yes | QMessageBox::No);
  box.setTextFormat(Qt::PlainText);
  box.setDefaultButton(QMessageBox::No);
  box.setEscapeButton(QMessageBox::No);
  box.setWindowModality(Qt::ApplicationModal);
  // Closing the box unanswered counts as Escape, hence No.
  return box.exec() == QMessageBox::Yes;
}

}  // namespace linuxqt
