// The answer to a later start of the program in the same session.
#include "ui/main_form.h"

void TForm1::showForHandOver() {
  if (MonitoringEnabled == 0) DisableClick(Disable2);
  AgrandirClick(Agrandir);
}
