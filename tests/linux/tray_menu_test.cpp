// The menu a tray host draws, on Qt's offscreen platform: what its actions show, and that a choice
// made inside the host's call is reported only from the event loop, with the item's own mark.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/linux/menu.h"
#include "platform/linux/tray.h"
#include "platform/linux/windowing.h"
#include "qt_test_application.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class RecordingMenu : public platform::MenuListener {
 public:
  void nativeItemChosen(int id) override { chosen.push_back(id); }
  std::vector<int> chosen;
};

platform::MenuItemSpec item(int id, const char* caption, bool checked = false) {
  platform::MenuItemSpec made;
  made.id = id;
  made.caption = caption;
  made.checked = checked;
  return made;
}

class TrayMenu : public testing::Test {
 protected:
  void SetUp() override {
    qtApplication();
    peer_ = linuxqt::makeHostDrawnMenu({item(1, "&Enabled", true), item(2, "-"), item(3, "E&xit")},
                                       listener_, menu_);
    ASSERT_NE(menu_, nullptr);
    actions_ = menu_->actions();
    ASSERT_EQ(actions_.size(), 3);
  }

  RecordingMenu listener_;
  QMenu* menu_ = nullptr;
  std::unique_ptr<platform::MenuPeer> peer_;
  QList<QAction*> actions_;
};

TEST_F(TrayMenu, ShowsTheItemsAndFollowsTheirUpdates) {
  EXPECT_EQ(actions_[0]->text(), "&Enabled");
  EXPECT_TRUE(actions_[0]->isChecked());
  EXPECT_TRUE(actions_[1]->isSeparator());
  EXPECT_FALSE(actions_[2]->isCheckable());

  platform::MenuItemSpec greyed = item(3, "E&xit");
  greyed.enabled = false;
  peer_->updateItem(greyed);
  peer_->updateItem(item(1, "&Enabled", false));
  EXPECT_FALSE(actions_[2]->isEnabled());
  EXPECT_FALSE(actions_[0]->isChecked());
}

// A host learns of a change from the properties sent, never from ones taken away: an item once
// marked must stay checkable, or the host would go on drawing the mark that has gone.
TEST(TrayMenuMarks, AnItemOnceMarkedKeepsItsBoxAndShowsEachMark) {
  qtApplication();
  struct Case {
    const char* what;
    std::vector<bool> marks;  // at first, then each update
    bool checkable;
    bool checked;
  };
  const Case cases[] = {
      {"never marked", {false, false}, false, false},
      {"marked, then not", {true, false}, true, false},
      {"not marked at first, then marked", {false, true}, true, true},
      {"marked later, then not again", {false, true, false}, true, false},
      {"marked throughout", {true, true}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingMenu listener;
    QMenu* menu = nullptr;
    auto peer = linuxqt::makeHostDrawnMenu({item(1, "&Enabled", c.marks.front())}, listener, menu);
    for (std::size_t i = 1; i < c.marks.size(); ++i)
      peer->updateItem(item(1, "&Enabled", c.marks[i]));
    QAction* action = menu->actions().at(0);
    EXPECT_EQ(action->isCheckable(), c.checkable);
    EXPECT_EQ(action->isChecked(), c.checked);
  }
}

TEST_F(TrayMenu, AChoiceIsReportedAfterTheHostsCallWithTheItemsOwnMark) {
  actions_[0]->trigger();  // as the host's Event call does, inside that call
  EXPECT_THAT(listener_.chosen, IsEmpty());
  QCoreApplication::processEvents();
  EXPECT_THAT(listener_.chosen, ElementsAre(1));
  // The handler changed nothing: the mark is still the item's, not the one the trigger flipped.
  EXPECT_TRUE(actions_[0]->isChecked());

  actions_[2]->trigger();
  QCoreApplication::processEvents();
  EXPECT_THAT(listener_.chosen, ElementsAre(1, 3));
}

// The host's Event flips an action's mark as Qt triggers it; the item's own mark is what shows.
TEST(TrayMenuMarks, AnUnmarkedItemChosenAndLeftUnmarkedStaysACheckItemWithItsMarkOff) {
  qtApplication();
  RecordingMenu listener;
  QMenu* menu = nullptr;
  auto peer = linuxqt::makeHostDrawnMenu({item(1, "&Regularly", true)}, listener, menu);
  peer->updateItem(item(1, "&Regularly", false));
  QAction* action = menu->actions().at(0);
  action->trigger();
  QCoreApplication::processEvents();
  ASSERT_THAT(listener.chosen, ElementsAre(1));
  // The handler left it unmarked: no update came.
  EXPECT_TRUE(action->isCheckable());
  EXPECT_FALSE(action->isChecked());
}

TEST(TrayHost, WithoutASessionBusTheHostDrawsNoMenusAndGetsNone) {
  qtApplication();
  linuxqt::LinuxWindowing windowing;
  linuxqt::LinuxTray tray(windowing);
  RecordingMenu listener;
  EXPECT_FALSE(tray.hostDrawsMenus());
  EXPECT_THROW(tray.createIconMenu(nullptr, 1, {item(1, "E&xit")}, listener), std::runtime_error);
}

}  // namespace
