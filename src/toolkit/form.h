// A top-level window with its controls and menu bar. Loading its stored layout runs no handler;
// its creation handler runs once the layout is applied.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/windowing.h"
#include "toolkit/component.h"

namespace toolkit {

class Application;
class Button;
class Control;
class MainMenu;

enum class CloseAction { None = 0, Hide = 1, Free = 2, Minimize = 3 };

class Form : public Component, public platform::FormListener {
 public:
  Form(Application& application, std::string name);
  ~Form() override;

  Application& application() { return application_; }

  const std::string& caption() const { return spec_.caption; }
  void setCaption(const std::string& caption);

  int left() const { return spec_.position.x; }
  int top() const { return spec_.position.y; }
  void setLeft(int left);
  void setTop(int top);
  int clientWidth() const { return spec_.clientWidth; }
  int clientHeight() const { return spec_.clientHeight; }
  void setClientSize(int width, int height);
  void setFont(const platform::Font& font) { spec_.font = font; }
  void setIcon(const platform::Image& icon) { spec_.icon = icon; }
  const platform::Image& icon() const { return spec_.icon; }
  void setMenu(MainMenu& menu) { menuBar_ = &menu; }

  bool visible() const { return visible_; }
  // Shows the window; one that lies mostly off the screens is moved wholly onto the nearest.
  void show();
  void hide();
  // Runs the close handler with the action preset to hide; for the main form any action other
  // than none ends the event loop. Errors of the handler reach the caller.
  void close();

  Button* defaultButton();

  // The controls that take the focus, in the order Tab moves through them: the controls of each
  // parent by tab order (equal orders in layout order), a panel's own where the panel stands.
  std::vector<Control*> tabSequence() const;
  // Moves the focus from a control to the next reachable one of the sequence, round its end.
  void focusNext(Control& from, bool backward);
  // The control whose native peer has this handle; null for none.
  Control* controlAt(platform::NativeHandle handle) const;

  // True while the stored layout is being applied: no handler runs meanwhile.
  bool loading() const { return loading_; }
  // True once the creation handler has returned.
  bool creationCompleted() const { return creationCompleted_; }

  // The native window, made with every control and the menu bar on first use.
  platform::NativeHandle handle();
  platform::FormPeer* peer() { return peer_.get(); }
  // Every control of the form, in the order they were made.
  const std::vector<Control*>& controls() const { return controls_; }

  NotifyEvent onCreate;
  std::function<void(Component& sender, CloseAction& action)> onClose;
  // The window has been laid out again at another scale; errors are shown.
  NotifyEvent onScaleChanged;

  void nativeCloseRequested() override;
  // Answers yes, then closes the form.
  bool nativeQueryEndSession() override;
  void nativeMoved(platform::Point topLeft) override;
  void nativeTrayCallback(std::uint32_t) override {}
  void nativeTrayRecreated() override {}
  // The first visible, enabled control whose caption marks the key acts on it.
  bool nativeAltKey(char32_t key) override;
  // The first reachable control of the tab sequence takes the focus.
  void nativeFocusWanted() override;
  void nativeScaleChanged() override;

 protected:
  // The derived form applies its stored layout inside beginLoading/endLoading, then calls
  // created(), which runs onCreate.
  void beginLoading() { loading_ = true; }
  void endLoading() { loading_ = false; }
  void created();

 private:
  friend class Control;
  void createWindow();
  void keepOnScreens();
  void appendTabStops(const Control* parent, std::vector<Control*>& sequence) const;

  Application& application_;
  platform::FormSpec spec_;
  bool visible_ = false;
  bool loading_ = false;
  bool creationCompleted_ = false;
  std::vector<Control*> controls_;
  MainMenu* menuBar_ = nullptr;
  std::unique_ptr<platform::FormPeer> peer_;
};

}  // namespace toolkit
