// The fake windowing held to the keyboard rules every backend keeps, with the focus it models.
#include "contract/windowing_contract.h"

#include "platform/fake/fake_platform.h"

namespace contract {

class FakeWindowingBackend {
 public:
  platform::Platform& platform() { return fake_; }
  void settle() {}
  platform::NativeHandle focus() {
    const fake::FakeControl* focused = fake_.windows.focus();
    return focused != nullptr ? focused->handle() : nullptr;
  }
  void pressTab(bool shift) {
    focused().userKey(shift ? platform::Key::BackTab : platform::Key::Tab);
  }
  void pressAlt(char32_t key) { fake_.windows.form().userAltKey(key); }
  void type(const std::string& text) { focused().userType(text); }
  void paste(const std::string& text) { focused().userPaste(text); }
  // A fake box is answered as soon as it is open.
  void closeNextBox() {}
  // A fake menu picks nothing unless told to: it is dismissed as soon as it is open.
  void closeNextMenu() {}

 private:
  fake::FakeControl& focused() {
    fake::FakeControl* control = fake_.windows.focus();
    if (control == nullptr) throw std::logic_error("no control has the focus");
    return *control;
  }

  fake::FakePlatform fake_;
};

INSTANTIATE_TYPED_TEST_SUITE_P(FakeContract, WindowingContract, FakeWindowingBackend);

}  // namespace contract
