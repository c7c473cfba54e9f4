// The notification-area icon and the monitoring switch.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/utf8.h"
#include "ui/main_form.h"
#include "ui/tray_images.h"

namespace {

void copyTip(platform::TrayIconRecord& record, const std::string& tip) {
  std::size_t length = std::min(tip.size(), sizeof record.szTip - 1);
  // A cut inside a UTF-8 sequence would leave the shell an invalid text: cut before it.
  if (length < tip.size()) {
    while (length > 0 && platform::isUtf8Continuation(static_cast<unsigned char>(tip[length])))
      --length;
  }
  std::memcpy(record.szTip, tip.data(), length);
  record.szTip[length] = '\0';
}

// The pop-up items that act on monitoring, greyed while it is off.
void setMonitoringItemsEnabled(TForm1& form, bool enabled) {
  for (toolkit::MenuItem* item :
       {&form.Agrandir, &form.Optimise, &form.AtAlarmLevel, &form.Regularly}) {
    item->setEnabled(enabled);
  }
}

}  // namespace

void TForm1::AddTrayIcon() {
  TrayIconData = {};
  TrayIconData.cbSize = sizeof(platform::TrayIconRecord);
  TrayIconData.hWnd = handle();
  TrayIconData.uID = 1;
  TrayIconData.uFlags =
      platform::kTrayFlagMessage | platform::kTrayFlagIcon | platform::kTrayFlagTip;
  TrayIconData.uCallbackMessage = TrayCallbackMessage;
  TrayIconData.hIcon = applicationIcon_.handle();
  copyTip(TrayIconData, "Tavorix");
  // A host that draws the icon's menu itself has it before the icon appears.
  Menu.showOnTrayIcon(TrayIconData.hWnd, TrayIconData.uID);
  application().platform().tray().notify(platform::TrayOp::Add, TrayIconData);
  trayIconAdded_ = true;
}

void TForm1::RefreshTrayIcon(std::int32_t figure) {
  if (figure < tavorix::kDisabledTrayImage) {
    // A negative figure cannot come from a memory status; show it as nothing free.
    showTrayImage(std::max(figure, 0));
  }
  copyTip(TrayIconData, application().title());
  if (figure >= tavorix::kDisabledTrayImage) TrayIconData.hIcon = applicationIcon_.handle();
  application().platform().tray().notify(platform::TrayOp::Modify, TrayIconData);
}

void TForm1::showTrayImage(int index) {
  ImageList1.getIcon(index, *TrayGlyph);
  TrayIconData.hIcon = TrayGlyph->handle();
  trayGlyphImage_ = index;
}

bool TForm1::drawTrayPictures() {
  platform::Windowing& windowing = application().platform().windowing();
  const std::vector<int> sizes =
      tavorix::trayImageSizes(windowing.trayIconSize(), windowing.trayPicksIconSize());
  if (sizes == traySizes_) return false;
  traySizes_ = sizes;
  applicationIcon_.assign(tavorix::trayDialIcon(sizes));
  ImageList1.clear();
  tavorix::addTrayImages(ImageList1, sizes);
  return true;
}

void TForm1::redrawTrayPictures() {
  // Asked before the program's icon is drawn anew, which gives it another handle.
  const bool showsApplicationIcon = TrayIconData.hIcon == applicationIcon_.handle();
  if (!drawTrayPictures() || !trayIconAdded_) return;
  if (showsApplicationIcon) {
    TrayIconData.hIcon = applicationIcon_.handle();
  } else {
    showTrayImage(trayGlyphImage_);
  }
  application().platform().tray().notify(platform::TrayOp::Modify, TrayIconData);
}

void TForm1::DeleteTrayIcon() {
  application().platform().tray().notify(platform::TrayOp::Delete, TrayIconData);
  trayIconAdded_ = false;
}

void TForm1::TrayCallback(std::uint32_t mouseMessage) {
  // The icon is in a notification area after all.
  trayMissing_ = false;
  if (mouseMessage == platform::kTrayRightButtonDown) {
    const platform::Point at = application().platform().windowing().cursorPos();
    Menu.popup(at.x, at.y);
  } else if (mouseMessage == platform::kTrayLeftButtonDown) {
    if (MonitoringEnabled == 1) {
      if (visible()) {
        hide();
      } else {
        show();
      }
    } else {
      DisableClick(Disable2);
    }
  }
}

void TForm1::nativeTrayCallback(std::uint32_t mouseMessage) {
  application().guard([&] { TrayCallback(mouseMessage); });
}

void TForm1::nativeTrayRecreated() {
  // A new notification area knows nothing of our icon: without it the hidden window is lost.
  // An icon never added, or already deleted, stays away.
  if (!trayIconAdded_) return;
  trayMissing_ = false;
  application().guard(
      [&] { application().platform().tray().notify(platform::TrayOp::Add, TrayIconData); });
}

void TForm1::nativeTrayMissing() {
  application().guard([&] { stayInWindow(); });
}

void TForm1::nativeTrayDocked() {
  trayMissing_ = false;
}

void TForm1::stayInWindow() {
  // The window starts hidden for the icon to bring it up; with no icon it has to be shown.
  trayMissing_ = true;
  show();
  if (trayMissingTold_) return;
  trayMissingTold_ = true;
  application().platform().windowing().messageBox(
      "No notification area was found: Tavorix stays in its window. Closing the window ends "
      "Tavorix.",
      application().title(), platform::MessageIcon::Information);
}

void TForm1::putAway() {
  if (!trayMissing_) hide();
}

void TForm1::DisableClick(Component&) {
  if (Disable.checked()) {
    Disable.setChecked(false);
    Timer1.setEnabled(false);
    Timer2.setEnabled(false);
    Timer3.setEnabled(false);
    setMonitoringItemsEnabled(*this, false);
    putAway();
    copyTip(TrayIconData, "Tavorix Disabled");
    showTrayImage(tavorix::kDisabledTrayImage);
    application().platform().tray().notify(platform::TrayOp::Modify, TrayIconData);
    MonitoringEnabled = 0;
  } else {
    Disable.setChecked(true);
    Timer1.setEnabled(Auto.checked());
    Timer2.setEnabled(true);
    Timer3.setEnabled(CPUShow.checked());
    setMonitoringItemsEnabled(*this, true);
    TrayIconData.hIcon = applicationIcon_.handle();
    application().platform().tray().notify(platform::TrayOp::Modify, TrayIconData);
    MonitoringEnabled = 1;
  }
}

void TForm1::Disable2Click(Component&) {
  DisableClick(Disable2);
}
