// The icon peer: an image turned into a QIcon that the tray and windows can show.
#pragma once

#include <QIcon>
#include <vector>

#include "platform/windowing.h"

namespace linuxqt {

class LinuxWindowing;

class LinuxIcon : public platform::IconPeer {
 public:
  LinuxIcon(LinuxWindowing& windowing, const std::vector<platform::Image>& sizes);
  ~LinuxIcon() override;
  platform::NativeHandle handle() const override { return const_cast<LinuxIcon*>(this); }
  const QIcon& icon() const { return icon_; }

 private:
  LinuxWindowing& windowing_;
  QIcon icon_;
};

}  // namespace linuxqt
