// Accessible interfaces for the spin field, the link label, the pop-up's check items and the
// application, through one interface factory that Qt asks before its own.
#include "platform/linux/accessible.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QPointer>

namespace linuxqt {

namespace {

constexpr char kCheckItemProperty[] = "tavorixCheckItem";
constexpr char kMenuProperty[] = "tavorixMenu";

class SpinFieldInterface : public QAccessibleWidget, public QAccessibleValueInterface {
 public:
  SpinFieldInterface(QWidget* box, AccessibleSpinField& field)
      : QAccessibleWidget(box, QAccessible::SpinBox), field_(field) {}

  // The edit and the arrows are parts of the one control.
  int childCount() const override { return 0; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    // The box hands the focus to its edit, which takes it.
    state.focusable = widget()->isEnabled();
    state.editable = true;
    return state;
  }
  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Value) return QString::number(field_.accessibleValue().current);
    return QAccessibleWidget::text(kind);
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QStringList actionNames() const override { return {increaseAction(), decreaseAction()}; }
  void doAction(const QString& name) override {
    if (!widget()->isEnabled()) return;
    if (name == increaseAction()) field_.stepBy(+1);
    if (name == decreaseAction()) field_.stepBy(-1);
  }

  QVariant currentValue() const override { return field_.accessibleValue().current; }
  // The number is typed or stepped (the actions above), by the toolkit's rules; it is read here.
  void setCurrentValue(const QVariant&) override {}
  QVariant maximumValue() const override { return field_.accessibleValue().maximum; }
  QVariant minimumValue() const override { return field_.accessibleValue().minimum; }
  QVariant minimumStepSize() const override { return 1; }

 private:
  AccessibleSpinField& field_;
};

class LinkInterface : public QAccessibleWidget {
 public:
  LinkInterface(QWidget* label, AccessibleLink& link)
      : QAccessibleWidget(label, QAccessible::Link), link_(link) {}

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Name && widget()->accessibleName().isEmpty()) {
      if (const auto* label = qobject_cast<const QLabel*>(widget())) return label->text();
    }
    return QAccessibleWidget::text(kind);
  }
  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& name) override {
    if (name == pressAction() && widget()->isEnabled()) link_.activateLink();
  }

 private:
  AccessibleLink& link_;
};

// A caption's marked letter is no part of what a screen reader says: "E&nabled" is "Enabled".
QString withoutMnemonic(const QString& caption) {
  QString text;
  for (qsizetype at = 0; at < caption.size(); ++at) {
    if (caption[at] == u'&' && at + 1 < caption.size()) ++at;
    text += caption[at];
  }
  return text;
}

bool isOurMenu(const QObject* object) {
  return object != nullptr && object->property(kMenuProperty).toBool();
}

// An item of one of the program's menus. A check item is a check box to assistive technology,
// marked or not: Qt's bridge passes on no "checkable" state, and a check item that shows no mark
// would otherwise read as a plain command.
class MenuItemInterface : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  MenuItemInterface(QMenu* menu, QAction* action) : menu_(menu), action_(action) {}

  bool isValid() const override { return menu_ && action_; }
  QObject* object() const override { return action_; }
  QWindow* window() const override { return menu_ ? menu_->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override {
    return QAccessible::queryAccessibleInterface(menu_.data());
  }
  QAccessibleInterface* child(int index) const override {
    if (index != 0 || submenu() == nullptr) return nullptr;
    return QAccessible::queryAccessibleInterface(submenu());
  }
  int childCount() const override { return submenu() != nullptr ? 1 : 0; }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return child != nullptr && submenu() != nullptr && child->object() == submenu() ? 0 : -1;
  }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QString text(QAccessible::Text kind) const override {
    if (!isValid() || kind != QAccessible::Name) return {};
    return withoutMnemonic(action_->text());
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    if (!isValid()) return {};
    const QRect place = menu_->actionGeometry(action_);
    return {menu_->mapToGlobal(place.topLeft()), place.size()};
  }
  QAccessible::Role role() const override {
    if (isValid() && action_->isSeparator()) return QAccessible::Separator;
    return checkItem() ? QAccessible::CheckBox : QAccessible::MenuItem;
  }
  QAccessible::State state() const override {
    QAccessible::State state;
    if (!isValid()) return state;
    state.checkable = checkItem();
    state.checked = checkItem() && action_->isChecked();
    state.disabled = !action_->isEnabled();
    state.focusable = action_->isEnabled() && !action_->isSeparator();
    state.focused = state.selected = menu_->activeAction() == action_.data();
    state.selectable = state.focusable;
    state.invisible = !action_->isVisible() || !menu_->isVisible();
    state.hasPopup = submenu() != nullptr;
    return state;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ActionInterface) {
      return static_cast<QAccessibleActionInterface*>(this);
    }
    return nullptr;
  }

  QStringList actionNames() const override {
    if (!isValid() || action_->isSeparator()) return {};
    return {pressAction()};
  }
  // Chosen as Enter chooses the highlighted item: the menu closes and reports it.
  void doAction(const QString& name) override {
    if (name != pressAction() || !isValid() || !action_->isEnabled()) return;
    menu_->setActiveAction(action_);
    QApplication::postEvent(menu_.data(),
                            new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  bool checkItem() const { return action_->property(kCheckItemProperty).toBool(); }
  QMenu* submenu() const { return isValid() ? action_->menu<QMenu*>() : nullptr; }

  QPointer<QMenu> menu_;
  QPointer<QAction> action_;
};

// One of the program's menus, whose children are its items as above.
class MenuInterface : public QAccessibleWidget {
 public:
  explicit MenuInterface(QMenu* menu) : QAccessibleWidget(menu, QAccessible::PopupMenu) {}

  int childCount() const override { return static_cast<int>(menu()->actions().size()); }
  QAccessibleInterface* child(int index) const override {
    const QList<QAction*> actions = menu()->actions();
    if (index < 0 || index >= actions.size()) return nullptr;
    return QAccessible::queryAccessibleInterface(actions[index]);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (child == nullptr) return -1;
    return static_cast<int>(menu()->actions().indexOf(qobject_cast<QAction*>(child->object())));
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    QAction* action = menu()->actionAt(menu()->mapFromGlobal(QPoint(x, y)));
    return action != nullptr ? QAccessible::queryAccessibleInterface(action) : nullptr;
  }
  // A submenu hangs from the item that opens it, in a menu or a menu bar.
  QAccessibleInterface* parent() const override {
    QAction* opener = menu()->menuAction();
    for (QObject* holder : opener->associatedObjects()) {
      if (holder != menu() && (qobject_cast<QMenu*>(holder) || qobject_cast<QMenuBar*>(holder))) {
        if (QAccessibleInterface* item = QAccessible::queryAccessibleInterface(opener)) {
          return item;
        }
        return QAccessible::queryAccessibleInterface(holder);
      }
    }
    return QAccessibleWidget::parent();
  }
  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Name) return withoutMnemonic(menu()->title());
    return QAccessibleWidget::text(kind);
  }

 private:
  QMenu* menu() const { return static_cast<QMenu*>(widget()); }
};

// The program's own pop-up menus are windows of their own with no parent; Qt's application
// object leaves pop-ups out of its children, so a screen reader could not find an open one.
class ApplicationInterface : public QAccessibleApplication {
 public:
  int childCount() const override {
    return QAccessibleApplication::childCount() + static_cast<int>(openPopups().size());
  }
  QAccessibleInterface* child(int index) const override {
    const int windows = QAccessibleApplication::childCount();
    if (index < windows) return QAccessibleApplication::child(index);
    const QList<QMenu*> popups = openPopups();
    if (index - windows >= popups.size()) return nullptr;
    return QAccessible::queryAccessibleInterface(popups[index - windows]);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    const int index = QAccessibleApplication::indexOfChild(child);
    if (index >= 0 || child == nullptr) return index;
    const qsizetype at = openPopups().indexOf(qobject_cast<QMenu*>(child->object()));
    return at < 0 ? -1 : QAccessibleApplication::childCount() + static_cast<int>(at);
  }

 private:
  static QList<QMenu*> openPopups() {
    QList<QMenu*> popups;
    for (QWidget* window : QApplication::topLevelWidgets()) {
      auto* menu = qobject_cast<QMenu*>(window);
      if (menu != nullptr && menu->parentWidget() == nullptr && menu->isVisible()) {
        popups.append(menu);
      }
    }
    return popups;
  }
};

QAccessibleInterface* describe(const QString&, QObject* object) {
  if (object == qApp) return new ApplicationInterface;
  if (auto* action = qobject_cast<QAction*>(object)) {
    // A menu's item, whichever menu holds it: its own action's parent is the menu it opens.
    for (QObject* holder : action->associatedObjects()) {
      auto* menu = qobject_cast<QMenu*>(holder);
      if (menu != nullptr && menu->menuAction() != action && isOurMenu(menu)) {
        return new MenuItemInterface(menu, action);
      }
    }
    return nullptr;
  }
  if (auto* menu = qobject_cast<QMenu*>(object); menu != nullptr && isOurMenu(menu)) {
    return new MenuInterface(menu);
  }
  auto* widget = qobject_cast<QWidget*>(object);
  if (widget == nullptr) return nullptr;
  if (auto* field = dynamic_cast<AccessibleSpinField*>(widget)) {
    return new SpinFieldInterface(widget, *field);
  }
  if (auto* link = dynamic_cast<AccessibleLink*>(widget)) return new LinkInterface(widget, *link);
  return nullptr;
}

class FocusAnnouncer : public QObject {
 public:
  FocusAnnouncer(QWidget& inner, QWidget& shown) : QObject(&inner), shown_(&shown) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusIn && shown_ && QAccessible::isActive()) {
      QAccessibleEvent focus(shown_.data(), QAccessible::Focus);
      QAccessible::updateAccessibility(&focus);
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QPointer<QWidget> shown_;
};

}  // namespace

void installAccessibility() {
  QAccessible::installFactory(describe);
}

void announceValue(QWidget& field, const platform::AccessibleValue& value) {
  if (!QAccessible::isActive()) return;
  QAccessibleValueChangeEvent change(&field, value.current);
  QAccessible::updateAccessibility(&change);
}

void announceFocusAs(QWidget& inner, QWidget& shown) {
  inner.installEventFilter(new FocusAnnouncer(inner, shown));
}

void describeAsMenu(QMenu& menu) {
  menu.setProperty(kMenuProperty, true);
}

void setCheckItem(QAction& action, bool checkItem) {
  action.setProperty(kCheckItemProperty, checkItem);
}

}  // namespace linuxqt
