// What assistive technology (a screen reader) is told of a control's windows beyond what their
// classes say: a spin field's edit is a spin button with the field's name, its arrows are left
// out (the edit's Up and Down keys step it), a link label is a link. The system's annotation
// service (IAccPropServices) carries it; a system without one (Wine answers E_NOTIMPL) keeps
// what the classes say, and the program runs on.
#pragma once

#include <windows.h>

#include <string>

namespace win32 {

struct WindowAnnotation {
  std::wstring name;     // empty: the window's own
  long role = 0;         // a ROLE_SYSTEM_ value; 0: the class's own
  bool leftOut = false;  // marked invisible, which screen readers pass over
  bool operator==(const WindowAnnotation&) const = default;
};

class Annotations {
 public:
  virtual ~Annotations() = default;
  // Never throw: a window that cannot be annotated keeps what its class says.
  virtual void annotate(HWND window, const WindowAnnotation& annotation) = 0;
  // Takes back what was annotated on the window; before it is destroyed.
  virtual void forget(HWND window) = 0;
};

// The process's: the system's annotation service, or what a test put in its place.
Annotations& annotations();

// While it lives, the peers' annotations go to `replacement` (a test's recorder).
class AnnotationsReplaced {
 public:
  explicit AnnotationsReplaced(Annotations& replacement);
  ~AnnotationsReplaced();
  AnnotationsReplaced(const AnnotationsReplaced&) = delete;
  AnnotationsReplaced& operator=(const AnnotationsReplaced&) = delete;

 private:
  Annotations* previous_;
};

}  // namespace win32
