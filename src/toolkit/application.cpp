// The application object and the default error display.
#include "toolkit/application.h"

#include <algorithm>
#include <new>
#include <stdexcept>

#include "toolkit/errors.h"
#include "toolkit/form.h"
#include "toolkit/pointer.h"

namespace toolkit {

namespace {
Application* theApplication = nullptr;
}

Application::Application(platform::Platform& platform) : platform_(platform) {
  if (theApplication != nullptr) throw std::logic_error("one application per process");
  theApplication = this;
  pointer_ = std::make_unique<PointerTracker>(*this);
  platform_.loop().setTerminationHandler([this] { requestTermination(); });
}

Application::~Application() {
  // Later forms first: the main form may be referred to until the end.
  while (!forms_.empty()) forms_.pop_back();
  pointer_.reset();
  platform_.loop().setTerminationHandler({});
  theApplication = nullptr;
}

void Application::setTitle(const std::string& title) {
  title_ = title;
  platform_.windowing().setApplicationTitle(title);
}

void Application::setHintHidePause(int milliseconds) {
  hintHidePause_ = milliseconds;
  platform_.windowing().setHintHidePause(milliseconds);
}

std::string Application::exeName() {
  return platform_.system().programPath();
}

void Application::adoptForm(std::unique_ptr<Form> form) {
  forms_.push_back(std::move(form));
}

void Application::formConstructed(Form& form) {
  if (mainForm_ == nullptr) mainForm_ = &form;
  liveForms_.push_back(&form);
}

void Application::formDestroyed(Form& form) {
  if (mainForm_ == &form) mainForm_ = nullptr;
  std::erase(liveForms_, &form);
}

Form* Application::formOf(const platform::FormPeer* peer) const {
  for (Form* form : liveForms_) {
    if (peer != nullptr && form->peer() == peer) return form;
  }
  return nullptr;
}

bool Application::anyFormVisible() const {
  return std::ranges::any_of(liveForms_, [](const Form* form) { return form->visible(); });
}

void Application::run() {
  if (!terminationRequested_) {
    if (mainForm_ != nullptr && showMainForm_) mainForm_->show();
    // A close during start-up has already ended the loop before it began.
    if (!terminated_) platform_.loop().run();
  }
  // From the main loop's level, with no handler running any more.
  if (terminationRequested_ && closeOnTermination_ && mainForm_ != nullptr && !terminated_) {
    guard([this] { mainForm_->close(); });
  }
  Form* ended = mainForm_;
  std::erase_if(forms_, [ended](const std::unique_ptr<Form>& form) { return form.get() == ended; });
}

void Application::terminate() {
  terminated_ = true;
  platform_.loop().quit();
}

void Application::requestTermination() noexcept {
  if (!terminationRequested_) {
    terminationRequested_ = true;
    closeOnTermination_ = mainForm_ != nullptr && mainForm_->creationCompleted();
  }
  platform_.loop().leaveModalLoops();
  platform_.loop().quit();
}

void Application::showException(const std::exception& error) noexcept {
  showErrorBox(errorBoxText(error));
}

void Application::showTickException(const std::exception& error) noexcept {
  const std::string text = errorBoxText(error);
  if (std::ranges::find(openBoxTexts_, text) != openBoxTexts_.end()) {
    writeDiagnostic(text);
    return;
  }
  showErrorBox(text);
}

void Application::showErrorBox(const std::string& text) noexcept {
  // The program is ending, maybe because the session is: a box would hold that up.
  if (terminationRequested_) {
    writeDiagnostic(text);
    return;
  }
  bool noted = false;
  try {
    openBoxTexts_.push_back(text);
    noted = true;
    platform_.windowing().messageBox(text, title_, platform::MessageIcon::Stop);
  } catch (const std::exception& failure) {
    writeDiagnostic(text);
    writeDiagnostic(std::string("the error box cannot be shown: ") + failure.what());
  }
  // Boxes close innermost first, so the last text noted is this box's.
  if (noted) openBoxTexts_.pop_back();
}

void Application::showCurrentException(
    void (Application::*display)(const std::exception&) noexcept) noexcept {
  try {
    throw;
  } catch (const std::exception& error) {
    (this->*display)(error);
  } catch (...) {
    writeDiagnostic("an error of no known kind");
  }
}

void Application::writeDiagnostic(const std::string& line) noexcept {
  try {
    platform_.system().writeDiagnostic(line);
  } catch (...) {
    // The last place left to tell: nothing more can be done.
  }
}

bool Application::confirm(const std::string& question) {
  if (terminationRequested_) return false;
  return platform_.windowing().askYesNo(question, title_);
}

Application& application() {
  if (theApplication == nullptr) throw std::logic_error("no application");
  return *theApplication;
}

std::string errorBoxText(const std::string& message) {
  // Bytes compare unsigned, so a text ending in a non-ASCII character gets its full stop too.
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
  return message;
}

std::string errorBoxText(const std::exception& error) {
  // Any exhausted heap is the run-time's out-of-memory error, with its own text.
  if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr) {
    return errorBoxText(OutOfMemoryError().what());
  }
  return errorBoxText(error.what());
}

}  // namespace toolkit
