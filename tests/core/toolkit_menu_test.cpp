// Menus: item numbering, marks and greying that run nothing, chosen items, the pop-up.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "toolkit/menu.h"
#include "toolkit_fixture.h"

namespace {

using ::testing::ElementsAre;

// Builds one small menu tree on the fake platform and checks what reaches the native side and what
// comes back. The click handlers append the sender's name to one shared list, so a test sees which
// items ran, in what order, or that none did. Choices arrive as an id through nativeItemChosen or
// a pop-up, or as a caption through a fake peer's choose; marks and greying are read from the
// peer's own copy of the items.
class MenuTest : public ToolkitTest {
 protected:
  MenuTest() {
    plus.add(autorun);
    plus.add(restart);
    // autorun gets its handler separately because it belongs to plus, not to the menu; restart has
    // none.
    for (toolkit::MenuItem* item : {&show, &plus, &quit}) {
      menu.add(*item);
      item->onClick = [this](toolkit::Component& sender) { clicked.push_back(sender.name()); };
    }
    autorun.onClick = [this](toolkit::Component& sender) { clicked.push_back(sender.name()); };
  }

  toolkit::PopupMenu menu{"Menu"};
  toolkit::MenuItem show{"Agrandir", "&Maximize"};
  toolkit::MenuItem plus{"Plus1", "&Plus"};
  toolkit::MenuItem autorun{"Autorun1", "&AutoLaunch"};
  toolkit::MenuItem restart{"RW", "&Restart Windows"};
  toolkit::MenuItem quit{"Quit", "E&xit"};
  std::vector<std::string> clicked;
};

TEST_F(MenuTest, ItemsAreNumberedInOrderWithTheirChildren) {
  menu.popup(10, 20);
  const fake::FakeMenu& peer = machine.windows.popupMenu();
  ASSERT_EQ(peer.items.size(), 3u);
  // Ids count from 1, depth first, and an item with children takes one too: show 1, plus 2, its
  // children 3 and 4, quit 5.
  EXPECT_EQ(peer.items[0].id, 1);
  EXPECT_EQ(peer.items[1].id, 2);
  ASSERT_EQ(peer.items[1].children.size(), 2u);
  EXPECT_EQ(peer.items[1].children[0].id, 3);
  EXPECT_EQ(peer.items[1].children[1].id, 4);
  EXPECT_EQ(peer.items[2].id, 5);
  EXPECT_EQ(peer.items[2].caption, "E&xit");
}

TEST_F(MenuTest, MarksGreyingAndDefaultReachThePeerAndRunNothing) {
  menu.popup(0, 0);
  autorun.setChecked(true);
  show.setEnabled(false);
  quit.setDefault(true);
  const fake::FakeMenu& peer = machine.windows.popupMenu();
  EXPECT_TRUE(peer.find("&AutoLaunch")->checked);
  EXPECT_FALSE(peer.find("&Maximize")->enabled);
  EXPECT_TRUE(peer.find("E&xit")->isDefault);
  EXPECT_TRUE(clicked.empty());
}

TEST_F(MenuTest, TheMenuOpensWhereAskedAndTheChosenItemRunsAfterward) {
  autorun.setChecked(true);
  menu.popup(0, 0);
  fake::FakeMenu& peer = machine.windows.popupMenu();
  // The first popup made this peer, so the choice can only be planted for the second one. Id 3 is
  // autorun, the first child of plus.
  peer.pickOnPopup = [] { return 3; };
  menu.popup(640, 480);
  EXPECT_THAT(peer.popups, ElementsAre(platform::Point{0, 0}, platform::Point{640, 480}));
  EXPECT_THAT(clicked, ElementsAre("Autorun1"));
  EXPECT_TRUE(peer.find("&AutoLaunch")->checked) << "state set before the peer was made";
}

TEST_F(MenuTest, AGreyedItemRunsNothingAndAnUnknownIdIsIgnored) {
  quit.setEnabled(false);
  quit.click();
  // 5 is the greyed quit; 0 and 6 lie just outside the five numbers in use.
  menu.nativeItemChosen(5);
  menu.nativeItemChosen(0);
  menu.nativeItemChosen(6);
  EXPECT_TRUE(clicked.empty());
}

TEST_F(MenuTest, AnErrorOfAChosenItemIsShown) {
  quit.onClick = [](toolkit::Component&) { throw toolkit::OutOfMemoryError(); };
  menu.popup(0, 0);
  // The exception has to end inside the toolkit: if it came out of choose, the test would fail
  // here.
  machine.windows.popupMenu().choose("E&xit");
  EXPECT_THAT(boxTexts(), ElementsAre("Mémoire insuffisante."));
}

TEST_F(MenuTest, AHostThatDrawsMenusGetsTheItemsOnceAndFollowsEveryChange) {
  machine.trayArea.drawsMenus = true;
  int iconWindow = 0;
  menu.showOnTrayIcon(&iconWindow, 1);
  menu.showOnTrayIcon(&iconWindow, 1);  // a second icon add (a new notification area)
  fake::FakeMenu& drawn = machine.trayArea.iconMenu();
  EXPECT_EQ(machine.trayArea.iconMenuWindow, &iconWindow);
  EXPECT_EQ(machine.trayArea.iconMenuId, 1u);
  // Three items rather than six show that the second call did not add them again.
  ASSERT_EQ(drawn.items.size(), 3u);
  EXPECT_EQ(drawn.items[1].children[0].caption, "&AutoLaunch");

  // The pop-up shows the same model: a change made before it first opens reaches both.
  autorun.setChecked(true);
  quit.setEnabled(false);
  menu.popup(0, 0);
  for (const fake::FakeMenu* peer : {&drawn, &machine.windows.popupMenu()}) {
    EXPECT_TRUE(peer->find("&AutoLaunch")->checked);
    EXPECT_FALSE(peer->find("E&xit")->enabled);
  }
  // With both peers made, a later change must still reach the one on the tray icon.
  quit.setEnabled(true);
  EXPECT_TRUE(drawn.find("E&xit")->enabled);

  drawn.choose("&AutoLaunch");
  drawn.choose("E&xit");
  EXPECT_THAT(clicked, ElementsAre("Autorun1", "Quit"));
}

// A picture is drawn for each side a menu may show it at, from 16 px (96 dpi) to 64 (400 %), so
// that every backend finds the one its menu's scale asks for; an item without one has none.
TEST_F(MenuTest, APictureIsDrawnAtEverySideAMenuMayShowIt) {
  const std::vector<int> sides{16, 20, 24, 28, 32, 36, 40, 48, 56, 64};
  const auto square = [](int side) {
    return platform::Image{
        side, side,
        std::vector<std::uint32_t>(static_cast<std::size_t>(side) * side,
                                   0xFF000000u | static_cast<std::uint32_t>(side))};
  };
  std::vector<int> drawnAt;
  quit.setPicture([&](int side) {
    drawnAt.push_back(side);
    return square(side);
  });
  EXPECT_EQ(drawnAt, sides);
  std::vector<platform::Image> wanted;
  for (int side : sides) wanted.push_back(square(side));

  machine.trayArea.drawsMenus = true;
  int iconWindow = 0;
  menu.showOnTrayIcon(&iconWindow, 1);
  menu.popup(0, 0);
  for (const fake::FakeMenu* peer : {&machine.trayArea.iconMenu(), &machine.windows.popupMenu()}) {
    EXPECT_EQ(peer->find("E&xit")->pictures, wanted);
    EXPECT_TRUE(peer->find("&Maximize")->pictures.empty());
  }
}

TEST_F(MenuTest, AHostThatDrawsNoMenusGetsNone) {
  int iconWindow = 0;
  menu.showOnTrayIcon(&iconWindow, 1);
  EXPECT_FALSE(machine.trayArea.hasIconMenu());
  quit.setEnabled(false);  // reaches no peer, and fails nowhere
}

TEST_F(MenuTest, TheMenuBarIsMadeWithTheWindow) {
  toolkit::MainMenu bar("MainMenu1");
  toolkit::MenuItem disable("Disable2", "&Disable");
  disable.onClick = [this](toolkit::Component& sender) { clicked.push_back(sender.name()); };
  bar.add(disable);
  // The bar is handed over before handle() makes the window, so its peer exists by the time the
  // item is greyed.
  form.setMenu(bar);
  form.handle();
  disable.setEnabled(false);
  EXPECT_FALSE(machine.windows.menuBar().find("&Disable")->enabled);
  // Enabled again first, since a greyed item would run nothing and leave the list empty.
  disable.setEnabled(true);
  machine.windows.menuBar().choose("&Disable");
  EXPECT_THAT(clicked, ElementsAre("Disable2"));
}

}  // namespace
