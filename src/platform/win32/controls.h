// Control peers: the form's child windows, each a standard control subclassed so that what the
// user does reaches the toolkit and the toolkit's answer decides what the control does.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "platform/win32/handles.h"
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
};

// Routes a child's notifications and colour requests to its peer; false when not ours.
bool routeToChild(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

// WM_SYSCHAR: the key, when Alt is down with it; 0 otherwise.
char32_t altKeyOf(WPARAM key, LPARAM keyData);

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
  void setFocus() override;
  platform::NativeHandle handle() const override { return window_.get(); }

  HWND window() const { return window_.get(); }
  // The windows the mouse can rest on to see the control's hint.
  virtual std::vector<HWND> hintTools() const { return {window()}; }
  virtual void notified(WORD /*code*/) {}
  // Sets the text colour and gives the background brush; null leaves both to the system.
  virtual HBRUSH colours(HDC dc);

 protected:
  // Takes the window over: its font, the subclass that filters its input; a control that takes
  // no focus goes below its siblings, so that the fields set in a label's gaps show.
  void adopt(HWND window, HFONT font, bool takesFocus);
  // The subclass's own handling; true when the message is done with.
  virtual bool filter(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  static LRESULT CALLBACK subclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                       UINT_PTR id, DWORD_PTR self);

  platform::ControlListener& listener_;
  Container& container_;
  platform::ControlSpec spec_;
  UniqueWindow window_;
};

class PanelWindow : public ControlWindow, public Container {
 public:
  PanelWindow(const platform::ControlSpec& description, platform::ControlListener& listener,
              Container& container, HFONT font);
  HWND window() const override { return ControlWindow::window(); }
  HBRUSH background() const override;
  bool altKey(char32_t key) override { return container_.altKey(key); }

 protected:
  bool filter(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 private:
  UniqueBrush brush_;
};

// A static text; one that sizes itself follows its text from its top-left corner.
class LabelWindow : public ControlWindow {
 public:
  LabelWindow(const platform::ControlSpec& description, platform::ControlListener& listener,
              Container& container, HFONT font);
  void setText(const std::string& text) override;
  void notified(WORD code) override;

 private:
  void fitToText();
  HFONT font_;
};

// Push buttons and check boxes; a check box shows the state it is told, never its own.
class ButtonWindow : public ControlWindow {
 public:
  ButtonWindow(const platform::ControlSpec& description, platform::ControlListener& listener,
               Container& container, HFONT font);
  void setChecked(bool checked) override;
  void notified(WORD code) override;
};

// An edit control with two arrow buttons inside its right edge; typing, keys and arrows are
// reported, and the toolkit writes the text and decides what a paste inserts.
class SpinEditWindow : public ControlWindow {
 public:
  SpinEditWindow(const platform::ControlSpec& description, platform::ControlListener& listener,
                 Container& container, HFONT font);
  void setText(const std::string& text) override;
  void setEnabled(bool enabled) override;
  ~SpinEditWindow() override;
  // The arrows cover the edit's right edge: they show its hint too.
  std::vector<HWND> hintTools() const override { return {window(), arrows_.get()}; }
  void notified(WORD code) override;
  // The system's colours: a disabled edit asks as a static would.
  HBRUSH colours(HDC) override { return nullptr; }

 protected:
  bool filter(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 private:
  friend void registerControlClasses(HINSTANCE instance);
  static LRESULT CALLBACK arrowsProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // The clipboard's text, cut to what the toolkit answers, replaces the selection.
  void paste();
  void pressArrow(int step);
  void releaseArrow();
  void paintArrows(HWND arrows);

  UniqueWindow arrows_;
  int heldStep_ = 0;
  bool writing_ = false;
  wchar_t highSurrogate_ = 0;
};

// Registers the window classes the controls are made of; once per process.
void registerControlClasses(HINSTANCE instance);

}  // namespace win32
