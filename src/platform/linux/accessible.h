// What assistive technology reads through Qt's accessibility bridge where Qt's own descriptions
// fall short: a spin field as one spin button with its number and bounds (its edit and arrows left
// out), a link label as a link whose action does what a click does, a check item of the
// program's own pop-up as checkable whether or not it shows a mark, and that pop-up among the
// application's windows while it is open.
#pragma once

#include <QAction>
#include <QMenu>
#include <QWidget>

#include "platform/windowing.h"

namespace linuxqt {

// Installs the descriptions; once, after the application object exists and before assistive
// technology first asks.
void installAccessibility();

// A widget that assistive technology sees as a spin button, named by its accessible name.
class AccessibleSpinField {
 public:
  virtual ~AccessibleSpinField() = default;
  virtual platform::AccessibleValue accessibleValue() const = 0;
  // Increase or Decrease: one step up (+1) or down (-1), as the arrow keys step.
  virtual void stepBy(int step) = 0;
};

// A widget that assistive technology sees as a link.
class AccessibleLink {
 public:
  virtual ~AccessibleLink() = default;
  // Runs after the request has had its answer.
  virtual void activateLink() = 0;
};

// Tells assistive technology that the field's number or bounds changed.
void announceValue(QWidget& field, const platform::AccessibleValue& value);
// When `inner` takes the focus, assistive technology hears that `shown` has it: the edit inside
// a spin field is not in the tree, its field is.
void announceFocusAs(QWidget& inner, QWidget& shown);
// The menu's items are described to assistive technology as below.
void describeAsMenu(QMenu& menu);
// Whether assistive technology hears of the action as a check item.
void setCheckItem(QAction& action, bool checkItem);

}  // namespace linuxqt
