// Menu bar, pop-up menu and the menu a tray host draws: captions with mnemonics, check marks,
// greying, the default item in bold, pictures at every side drawn. The chosen item is reported once
// the menu has closed, or the host's call has had its reply.
#include "platform/linux/menu.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <map>

#include "platform/linux/accessible.h"
#include "platform/linux/appearance.h"
#include "platform/linux/form.h"

namespace linuxqt {

namespace {

// How an item that loses its mark is shown.
enum class Unmarked {
  // Drawn by us: only a marked item is checkable, so that unmarked ones show no empty box.
  NoBox,
  // Drawn by a tray host from what D-Bus tells it: an item once checkable stays so, unchecked,
  // since Qt never sends the mark's properties as taken away and the host would keep the mark.
  BoxOff,
};

void showItem(QAction& action, const platform::MenuItemSpec& item, Unmarked unmarked) {
  action.setText(toQString(item.caption));
  action.setCheckable(item.checked || (unmarked == Unmarked::BoxOff && action.isCheckable()));
  action.setChecked(item.checked);
  setCheckItem(action, item.checkable);
  action.setEnabled(item.enabled);
  QFont font = action.font();
  font.setBold(item.isDefault);
  action.setFont(font);
  // Qt takes the picture for the style's small-icon size times the screen's pixel ratio.
  action.setIcon(toQIcon(item.pictures));
}

class QtMenuPeer : public platform::MenuPeer {
 public:
  QtMenuPeer(platform::MenuListener& listener, Unmarked unmarked)
      : listener_(listener), unmarked_(unmarked) {}
  ~QtMenuPeer() override { delete root_.data(); }

  void updateItem(const platform::MenuItemSpec& item) override {
    auto it = actions_.find(item.id);
    if (it == actions_.end() || !it->second) return;
    remember(item);
    showItem(*it->second, item, unmarked_);
  }

  void popup(platform::Point screen) override {
    auto* menu = qobject_cast<QMenu*>(root_.data());
    if (menu == nullptr) return;
    QAction* chosen = menu->exec(QPoint(screen.x, screen.y));
    if (chosen == nullptr) return;
    for (const auto& [id, action] : actions_) {
      if (action == chosen) {
        choose(id);
        return;
      }
    }
  }

  // Adds the items to a menu or menu bar; reportTriggers is for the bar, whose choices come as
  // signals rather than as the result of exec.
  void fill(QWidget& into, const std::vector<platform::MenuItemSpec>& items, bool reportTriggers) {
    for (const auto& item : items) {
      if (item.caption == "-") {
        if (auto* menu = qobject_cast<QMenu*>(&into)) menu->addSeparator();
        continue;
      }
      QAction* action = nullptr;
      if (!item.children.empty()) {
        auto* sub = new QMenu(toQString(item.caption), &into);
        describeAsMenu(*sub);
        fill(*sub, item.children, reportTriggers);
        action = sub->menuAction();
        into.addAction(action);
      } else {
        action = new QAction(&into);
        into.addAction(action);
        if (reportTriggers) {
          const int id = item.id;
          // Queued, so that the menu has closed, or the host has its reply, before the handler
          // runs.
          QObject::connect(
              action, &QAction::triggered, action, [this, id] { choose(id); },
              Qt::QueuedConnection);
        }
      }
      showItem(*action, item, unmarked_);
      actions_[item.id] = action;
      remember(item);
    }
  }

  void setRoot(QWidget* root) { root_ = root; }

 private:
  void remember(const platform::MenuItemSpec& item) {
    platform::MenuItemSpec& shown = shown_[item.id];
    shown = item;
    shown.children.clear();
  }

  void choose(int id) {
    // Triggering flips a checkable action's mark; the mark is the item's, which the handler sets.
    auto it = actions_.find(id);
    if (it != actions_.end() && it->second) showItem(*it->second, shown_[id], unmarked_);
    listener_.nativeItemChosen(id);
  }

  platform::MenuListener& listener_;
  const Unmarked unmarked_;
  QPointer<QWidget> root_;
  std::map<int, QPointer<QAction>> actions_;
  std::map<int, platform::MenuItemSpec> shown_;  // what each action shows, children left out
};

}  // namespace

std::unique_ptr<platform::MenuPeer> makeMenuBar(FormWindow& window,
                                                const std::vector<platform::MenuItemSpec>& items,
                                                platform::MenuListener& listener) {
  auto peer = std::make_unique<QtMenuPeer>(listener, Unmarked::NoBox);
  // The items wait in a widget never shown, for the bar the window makes of them.
  auto* holder = new QWidget;
  peer->fill(*holder, items, true);
  peer->setRoot(holder);
  window.setMenuItems(holder);
  return peer;
}

std::unique_ptr<platform::MenuPeer> makePopupMenu(const std::vector<platform::MenuItemSpec>& items,
                                                  platform::MenuListener& listener) {
  auto peer = std::make_unique<QtMenuPeer>(listener, Unmarked::NoBox);
  auto* menu = new QMenu;
  describeAsMenu(*menu);
  peer->fill(*menu, items, false);
  peer->setRoot(menu);
  return peer;
}

std::unique_ptr<platform::MenuPeer> makeHostDrawnMenu(
    const std::vector<platform::MenuItemSpec>& items, platform::MenuListener& listener,
    QMenu*& menu) {
  auto peer = std::make_unique<QtMenuPeer>(listener, Unmarked::BoxOff);
  menu = new QMenu;
  peer->fill(*menu, items, true);
  peer->setRoot(menu);
  return peer;
}

}  // namespace linuxqt
