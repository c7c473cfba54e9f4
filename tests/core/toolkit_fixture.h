// A fake machine with the application set up and one small form holding a control of each kind.
#pragma once

#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"
#include "toolkit/application.h"
#include "toolkit/button.h"
#include "toolkit/check_box.h"
#include "toolkit/errors.h"
#include "toolkit/form.h"
#include "toolkit/label.h"
#include "toolkit/panel.h"
#include "toolkit/spin_edit.h"

class ToolkitTestForm : public toolkit::Form {
 public:
  explicit ToolkitTestForm(toolkit::Application& application) : Form(application, "TestForm") {}

  using Form::beginLoading;
  using Form::created;
  using Form::endLoading;

  toolkit::Panel panel{*this, nullptr, "Panel"};
  toolkit::Label label{*this, &panel, "Label"};
  toolkit::SpinEdit spin{*this, &panel, "Spin"};
  toolkit::CheckBox check{*this, &panel, "Check"};
  toolkit::Button button{*this, &panel, "Button"};
};

class ToolkitTest : public ::testing::Test {
 protected:
  ToolkitTest() { application.setTitle("Tavorix"); }

  // The native peer of a control, made with the form's window on first use.
  fake::FakeControl& peerOf(const toolkit::Control& control) {
    form.handle();
    return machine.windows.control(control.name());
  }
  // The texts of the message boxes shown so far.
  std::vector<std::string> boxTexts() const {
    std::vector<std::string> texts;
    for (const auto& box : machine.windows.messageBoxes) texts.push_back(box.text);
    return texts;
  }

  fake::FakePlatform machine;
  toolkit::Application application{machine};
  ToolkitTestForm& form = application.createForm<ToolkitTestForm>();
};
