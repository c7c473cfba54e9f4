// Where the pointer is among the application's controls: the control under a screen point, the
// mouse capture, and the enter and leave notifications sent from idle processing. One rule for
// every backend: the backends only say which window lies under a point.
#pragma once

#include "platform/types.h"

namespace toolkit {

class Application;
class Control;

class PointerTracker {
 public:
  // Runs at the end of each of the event loop's dispatches.
  explicit PointerTracker(Application& application);
  ~PointerTracker();
  PointerTracker(const PointerTracker&) = delete;
  PointerTracker& operator=(const PointerTracker&) = delete;

  // In the form on top at the point: the innermost windowed control there, then its topmost
  // visible label at the point, disabled ones included. Null where the form's own background,
  // another application's window or no window lies under the point.
  Control* controlAt(platform::Point screen);
  // The control under the pointer, as controlAt finds it. While no form is visible nothing of ours
  // can be there, and neither the pointer's place nor the window under it is asked for: a timer
  // that looks ten times a second costs next to nothing while the program sits in the tray.
  Control* controlUnderPointer();

  // While a control holds the capture, only it gets enter and leave.
  void capture(Control& control);
  void releaseCapture(Control& control);
  Control* captured() const { return captured_; }

  // Compares the control under the pointer with the last one and sends leave, then enter.
  void idle();
  // A control going away is no longer under the pointer nor capturing it.
  void forget(Control& control);

 private:
  Application& application_;
  Control* under_ = nullptr;
  Control* captured_ = nullptr;
};

}  // namespace toolkit
