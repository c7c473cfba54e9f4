// The application object: title, start-up switches, the main form and the default error display.
#pragma once

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace toolkit {

class Form;
class PointerTracker;

class Application {
 public:
  // Becomes the one application of the process until destroyed.
  explicit Application(platform::Platform& platform);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  platform::Platform& platform() { return platform_; }

  const std::string& title() const { return title_; }
  void setTitle(const std::string& title);

  bool showMainForm() const { return showMainForm_; }
  void setShowMainForm(bool show) { showMainForm_ = show; }

  int hintHidePause() const { return hintHidePause_; }
  void setHintHidePause(int milliseconds);

  // The full path of the program's file.
  std::string exeName();

  // Creates a form; the first one created becomes the main form, owned by the application.
  template <class F>
  F& createForm() {
    auto form = std::make_unique<F>(*this);
    F& ref = *form;
    adoptForm(std::move(form));
    return ref;
  }
  Form* mainForm() { return mainForm_; }
  // The live form whose window this is, or null.
  Form* formOf(const platform::FormPeer* peer) const;
  // Whether any live form is visible.
  bool anyFormVisible() const;

  // The pointer among the application's controls.
  PointerTracker& pointer() { return *pointer_; }

  // Shows the main form when asked to, then dispatches events until terminate(); the main form
  // is destroyed after the loop has ended.
  void run();
  void terminate();
  bool terminated() const { return terminated_; }

  // The system asks the program to end (a termination signal), from whatever loop is open: every
  // modal loop is left and no box or question is shown from then on; once the calls nested in
  // those loops have unwound, the event loop ends and run() closes the main form, as the user's
  // Exit does. A request that comes while the main form is still being created ends the program
  // without closing it: its close handler would act on a form not yet complete (and save
  // settings not yet loaded).
  void requestTermination() noexcept;
  bool terminationRequested() const { return terminationRequested_; }

  // The default error display: the text, a full stop added when its last character sorts after
  // "."; the title as caption; the stop icon and OK. Never throws: an error that cannot be shown
  // goes to the diagnostic output.
  void showException(const std::exception& error) noexcept;

  // The same for the error of a timer tick, with at most one open box per text: an error whose
  // text an open box already shows (a tick's or any other) goes to the diagnostic output instead,
  // so that a tick failing every second stacks no boxes, and a different error is never hidden.
  void showTickException(const std::exception& error) noexcept;

  // A Yes/No question captioned with the title, No being the default; true only for Yes. Once
  // the program is asked to end, No without asking.
  bool confirm(const std::string& question);

  // Runs an event handler; an error escaping it is shown and the event loop goes on. Nothing
  // escapes into the backend that called it.
  template <class F>
  void guard(F&& handler) noexcept {
    try {
      handler();
    } catch (...) {
      showCurrentException(&Application::showException);
    }
  }

  // Shows the exception being handled with the given display; one of no known kind goes to the
  // diagnostic output.
  void showCurrentException(void (Application::*display)(const std::exception&) noexcept) noexcept;

 private:
  friend class Form;
  void adoptForm(std::unique_ptr<Form> form);
  // Called by every form's constructor and destructor: the first form built is the main form,
  // already while its constructor (and so its creation handler) runs.
  void formConstructed(Form& form);
  void formDestroyed(Form& form);
  void writeDiagnostic(const std::string& line) noexcept;
  // The box of every error display; its text counts as open while it is.
  void showErrorBox(const std::string& text) noexcept;

  platform::Platform& platform_;
  std::string title_;
  bool showMainForm_ = true;
  int hintHidePause_ = 2500;
  bool terminated_ = false;
  bool terminationRequested_ = false;
  // Whether the main form had been created when the termination was asked for.
  bool closeOnTermination_ = false;
  std::vector<std::string> openBoxTexts_;  // of the error boxes open now, outermost first
  Form* mainForm_ = nullptr;
  std::vector<std::unique_ptr<Form>> forms_;  // in creation order
  std::vector<Form*> liveForms_;
  std::unique_ptr<PointerTracker> pointer_;
};

// The application object of the process.
Application& application();

// The error display's text for an error message.
std::string errorBoxText(const std::string& message);
// The same for an error; an exhausted heap reads as "Mémoire insuffisante".
std::string errorBoxText(const std::exception& error);

}  // namespace toolkit
