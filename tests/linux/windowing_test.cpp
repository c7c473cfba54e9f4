// The Linux windowing's controls on Qt's offscreen platform: what Tab moves through, the system's
// colours.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "platform/linux/windowing.h"
#include "qt_test_application.h"

namespace {

class IdleForm : public platform::FormListener {
 public:
  void nativeCloseRequested() override {}
  bool nativeQueryEndSession() override { return true; }
  void nativeMoved(platform::Point) override {}
  void nativeTrayCallback(std::uint32_t) override {}
  void nativeTrayRecreated() override {}
};

class Windowing : public testing::Test {
 protected:
  void SetUp() override {
    qtApplication();
    platform::FormSpec description;
    description.name = "Form1";
    description.clientWidth = 224;
    description.clientHeight = 273;
    form_ = windowing_.createForm(description, formListener_);
  }

  platform::ControlPeer* add(platform::ControlPeer* parent, platform::ControlKind kind,
                             const std::string& name, int tabOrder) {
    platform::ControlSpec description;
    description.kind = kind;
    description.name = name;
    description.bounds = {0, 0, 40, 22};
    description.tabOrder = tabOrder;
    controls_.push_back(windowing_.createControl(*form_, parent, description, controlListener_));
    return controls_.back().get();
  }

  // The controls Tab reaches from the window itself, as the focus on showing does, by name (a
  // spin field's edit by its field's).
  std::vector<std::string> tabCycle(platform::ControlPeer* any) {
    std::vector<std::string> names;
    QWidget* window = static_cast<QWidget*>(any->handle())->window();
    for (QWidget* at = window->nextInFocusChain(); at != window && names.size() < 20;
         at = at->nextInFocusChain()) {
      QWidget* named = at->objectName().isEmpty() ? at->parentWidget() : at;
      if ((at->focusPolicy() & Qt::TabFocus) != 0)
        names.push_back(named->objectName().toStdString());
    }
    return names;
  }

  linuxqt::LinuxWindowing windowing_;
  IdleForm formListener_;
  platform::ControlListener controlListener_;
  std::unique_ptr<platform::FormPeer> form_;
  std::vector<std::unique_ptr<platform::ControlPeer>> controls_;
};

TEST_F(Windowing, TabFollowsTheTabOrderPanelByPanelNotTheCreationOrder) {
  using platform::ControlKind;
  // Made in the stored layout's order; the tab orders say otherwise.
  platform::ControlPeer* first = add(nullptr, ControlKind::Panel, "Panel1", 0);
  add(first, ControlKind::CheckBox, "Auto", 2);
  add(first, ControlKind::CheckBox, "ALevel", 5);
  add(first, ControlKind::SpinEdit, "RAM3", 6);
  add(first, ControlKind::SpinEdit, "RAM4", 7);
  add(first, ControlKind::Button, "Optimiser", 0);
  add(first, ControlKind::SpinEdit, "RAM1", 1);
  add(first, ControlKind::Button, "Cacher", 8);
  platform::ControlPeer* second = add(nullptr, ControlKind::Panel, "Panel2", 1);
  add(second, ControlKind::CheckBox, "CPUAuto", 0);
  add(second, ControlKind::CheckBox, "CPUShow", 2);
  add(second, ControlKind::SpinEdit, "CPU", 1);
  EXPECT_EQ(tabCycle(first),
            (std::vector<std::string>{"Optimiser", "RAM1", "Auto", "ALevel", "RAM3", "RAM4",
                                      "Cacher", "CPUAuto", "CPU", "CPUShow"}));
}

TEST_F(Windowing, ALabelThatSizesItselfFollowsItsTextAndAFixedOneKeepsItsSize) {
  platform::ControlSpec text;
  text.kind = platform::ControlKind::Label;
  text.name = "Label2";
  text.bounds = {5, 8, 20, 13};
  text.text = "Free Physical Memory:";
  text.autoSize = true;
  controls_.push_back(windowing_.createControl(*form_, nullptr, text, controlListener_));
  auto* grown = static_cast<QWidget*>(controls_.back()->handle());
  const int first = grown->width();
  EXPECT_GT(first, 20);
  EXPECT_EQ(grown->pos(), QPoint(5, 8));
  controls_.back()->setText("Free Physical Memory: 12 345 / 24 102 Mo");
  EXPECT_GT(grown->width(), first);

  text.name = "Label4";
  text.autoSize = false;
  controls_.push_back(windowing_.createControl(*form_, nullptr, text, controlListener_));
  auto* fixed = static_cast<QWidget*>(controls_.back()->handle());
  controls_.back()->setText("Free Physical Memory: 12 345 / 24 102 Mo");
  EXPECT_EQ(fixed->size(), QSize(20, 13));
}

TEST_F(Windowing, TheToolTipBackgroundIsThePalettesToolTipBaseAsRedGreenBlueFromTheLowByte) {
  const QPalette saved = QApplication::palette();
  QPalette palette = saved;
  palette.setColor(QPalette::Active, QPalette::ToolTipBase, QColor(0x12, 0x34, 0x56));
  QApplication::setPalette(palette);
  const platform::Color reported = windowing_.systemColor(platform::SystemColor::InfoBackground);
  QApplication::setPalette(saved);
  EXPECT_EQ(reported, 0x563412u);
}

}  // namespace
