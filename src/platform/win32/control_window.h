// What every control peer shares: a standard control's window subclassed so that what the user
// does reaches the toolkit and the toolkit's answer decides what the control does.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "platform/win32/accessibility.h"
#include "platform/win32/handles.h"
#include "platform/win32/layout_scale.h"
#include "platform/windowing.h"

namespace win32 {

// A window that holds controls: the form or a panel.
class Container {
 public:
  virtual ~Container() = default;
  virtual HWND window() const = 0;
  virtual HBRUSH background() const = 0;
  // Alt and a key in a control it holds; true when the form took it.
  virtual bool altKey(char32_t key) = 0;
  // The scale of the form, which everything it holds follows.
  virtual const LayoutScale& scale() const = 0;
  // The font described, at the form's scale; owned by the windowing.
  virtual HFONT fontFor(const platform::Font& font) = 0;
};

// Routes a child's notifications and colour requests to its peer; false when not ours.
bool routeToChild(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

// WM_SYSCHAR: the key, when Alt is down with it; 0 otherwise.
char32_t altKeyOf(WPARAM key, LPARAM keyData);

// A control's child window as laid out, at the container's scale: place, text, visible and enabled
// as described.
HWND createChildWindow(const wchar_t* windowClass, const platform::ControlSpec& description,
                       DWORD style, DWORD exStyle, Container& container);

// Every control below the window placed and given its font anew, at its form's scale now.
void rescaleControls(HWND window);

// The window's text as the user sees it.
std::wstring windowText(HWND window);

class ControlWindow : public platform::ControlPeer {
 public:
  ControlWindow(const platform::ControlSpec& description, platform::ControlListener& listener,
                Container& container);
  ~ControlWindow() override;

  void setText(const std::string& text) override;
  void setChecked(bool) override {}
  void setEnabled(bool enabled) override;
  void setVisible(bool visible) override;
  void setFontColor(platform::Color color) override;
  // Assistive technology reads a field's number from its edit's text.
  void setAccessibleValue(const platform::AccessibleValue&) override {}
  void setPointerCapture(bool captured) override;
  void setFocus() override;
  platform::NativeHandle handle() const override { return window_.get(); }

  HWND window() const { return window_.get(); }
  // The windows the mouse can rest on to see the control's hint.
  virtual std::vector<HWND> hintTools() const { return {window()}; }
  virtual void notified(WORD /*code*/) {}
  // Sets the text colour and gives the background brush; null leaves both to the system.
  virtual HBRUSH colours(HDC dc);
  // Placed and given its font at the container's scale, as it is now.
  virtual void rescale();

 protected:
  // Takes the window over: its font, the subclass that filters its input; a control that takes
  // the focus goes over its siblings and one that takes none below them, so that the fields set
  // in a label's gaps show and get the clicks.
  void adopt(HWND window, HFONT font, bool takesFocus);
  // Tells assistive technology more of the control's window, until the control goes.
  void annotate(const WindowAnnotation& annotation);
  // The subclass's own handling; true when the message is done with.
  virtual bool filter(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  static LRESULT CALLBACK subclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                       UINT_PTR id, DWORD_PTR self);

  platform::ControlListener& listener_;
  Container& container_;
  platform::ControlSpec spec_;
  UniqueWindow window_;

 private:
  bool annotated_ = false;
};

}  // namespace win32
