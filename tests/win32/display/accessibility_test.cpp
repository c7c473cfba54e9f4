// What the Win32 peers tell assistive technology: the annotations they make (recorded, since
// Wine's annotation service answers E_NOTIMPL) and the names that the system's accessibility
// reads of the standard controls for real (Wine gives them all the role "client").
#include <windows.h>

#include <gtest/gtest.h>
#include <oleacc.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "idle_form_listener.h"
#include "platform/win32/accessibility.h"
#include "platform/win32/event_loop.h"
#include "platform/win32/windowing.h"

namespace {

struct RecordedAnnotations : win32::Annotations {
  void annotate(HWND window, const win32::WindowAnnotation& annotation) override {
    made.emplace_back(window, annotation);
  }
  void forget(HWND window) override { forgotten.push_back(window); }

  std::vector<std::pair<HWND, win32::WindowAnnotation>> made;
  std::vector<HWND> forgotten;
};

class Win32AccessibilityTest : public ::testing::Test {
 protected:
  Win32AccessibilityTest() {
    platform::FormSpec description;
    description.name = "Form1";
    description.caption = "CorvaneSoft - Tavorix 1.0";
    description.clientWidth = 224;
    description.clientHeight = 273;
    form = windowing.createForm(description, formListener);
  }

  std::unique_ptr<platform::ControlPeer> control(platform::ControlKind kind,
                                                 const std::string& text,
                                                 platform::AccessibleRole role = {}) {
    platform::ControlSpec description;
    description.kind = kind;
    description.name = text;
    description.bounds = {8, 8, 60, 22};
    description.text = kind == platform::ControlKind::SpinEdit ? "10" : text;
    description.accessibleName = kind == platform::ControlKind::SpinEdit ? text : "";
    description.accessibleRole = role;
    return windowing.createControl(*form, nullptr, description, controlListener);
  }

  win32::Win32EventLoop loop;
  win32::Win32Windowing windowing;
  IdleFormListener formListener;
  platform::ControlListener controlListener;
  std::unique_ptr<platform::FormPeer> form;
};

HWND windowOf(const platform::ControlPeer& peer) {
  return static_cast<HWND>(peer.handle());
}

TEST_F(Win32AccessibilityTest, FieldsAreNamedSpinButtonsWithoutTheirArrowsAndLinksAreLinks) {
  RecordedAnnotations recorded;
  const win32::AnnotationsReplaced replaced(recorded);
  auto field = control(platform::ControlKind::SpinEdit, "Memory to optimize");
  auto link = control(platform::ControlKind::Label, "http://www.corvane.example/",
                      platform::AccessibleRole::Link);
  auto label = control(platform::ControlKind::Label, "Author");
  auto button = control(platform::ControlKind::Button, "&Hide");
  auto box = control(platform::ControlKind::CheckBox, "&Free");
  const HWND edit = windowOf(*field);
  const HWND arrows = FindWindowExW(edit, nullptr, nullptr, nullptr);
  ASSERT_NE(arrows, nullptr);
  const std::vector<std::pair<HWND, win32::WindowAnnotation>> expected = {
      {edit, {L"Memory to optimize", ROLE_SYSTEM_SPINBUTTON, false}},
      {arrows, {L"", 0, true}},
      {windowOf(*link), {L"", ROLE_SYSTEM_LINK, false}},
  };
  EXPECT_EQ(recorded.made, expected);
  // Taken back before the windows go, the arrows' first.
  const HWND linkWindow = windowOf(*link);
  field.reset();
  link.reset();
  label.reset();
  button.reset();
  box.reset();
  EXPECT_EQ(recorded.forgotten, (std::vector<HWND>{arrows, edit, linkWindow}));
}

// The client object's name as the system's accessibility answers it, or why there is none.
std::wstring nameOf(HWND window) {
  IAccessible* object = nullptr;
  if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                        reinterpret_cast<void**>(&object)))) {
    return L"<no object>";
  }
  VARIANT self;
  VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR name = nullptr;
  const HRESULT answered = object->get_accName(self, &name);
  object->Release();
  std::wstring text = answered == S_OK && name != nullptr ? std::wstring(name) : L"<no name>";
  if (name != nullptr) SysFreeString(name);
  return text;
}

// Read for real: the standard controls say their captions without the mnemonic's mark.
TEST_F(Win32AccessibilityTest, ButtonsCheckBoxesAndLabelsAreNamedByTheirCaptions) {
  auto button = control(platform::ControlKind::Button, "&Hide");
  auto box = control(platform::ControlKind::CheckBox, "&Free");
  auto link = control(platform::ControlKind::Label, "http://www.corvane.example/",
                      platform::AccessibleRole::Link);
  EXPECT_EQ(nameOf(windowOf(*button)), L"Hide");
  EXPECT_EQ(nameOf(windowOf(*box)), L"Free");
  EXPECT_EQ(nameOf(windowOf(*link)), L"http://www.corvane.example/");
}

}  // namespace
