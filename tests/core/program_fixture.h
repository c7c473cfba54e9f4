// A started program on the fake backend: the application set up as the program entry does and
// the main form created, with a machine of 512 MB of which 183 MB are free.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/fake/fake_platform.h"
#include "toolkit/application.h"
#include "ui/main_form.h"

constexpr std::uint64_t kMiB = 1048576;

// The fake virtual memory with a look into the pass: a hook runs at every commit.
class WatchedVirtualMemory : public platform::VirtualMemory {
 public:
  explicit WatchedVirtualMemory(fake::FakeVirtualMemory& inner) : inner_(inner) {}
  void* reserve(std::size_t bytes) override { return inner_.reserve(bytes); }
  bool commit(void* at, std::size_t bytes) override {
    if (onCommit) onCommit();
    return inner_.commit(at, bytes);
  }
  void decommit(void* at, std::size_t bytes) override { inner_.decommit(at, bytes); }
  void release(void* at, std::size_t bytes) override { inner_.release(at, bytes); }

  std::function<void()> onCommit;

 private:
  fake::FakeVirtualMemory& inner_;
};

// The fake tray with a look at the form when a request arrives.
class WatchedTray : public platform::Tray {
 public:
  explicit WatchedTray(fake::FakeTray& inner) : inner_(inner) {}
  bool notify(platform::TrayOp op, const platform::TrayIconRecord& record) override {
    if (onNotify) onNotify(op);
    return inner_.notify(op, record);
  }
  bool hostDrawsMenus() override { return inner_.hostDrawsMenus(); }
  std::unique_ptr<platform::MenuPeer> createIconMenu(
      platform::NativeHandle window, std::uint32_t id,
      const std::vector<platform::MenuItemSpec>& items, platform::MenuListener& listener) override {
    return inner_.createIconMenu(window, id, items, listener);
  }

  std::function<void(platform::TrayOp)> onNotify;

 private:
  fake::FakeTray& inner_;
};

class WatchedPlatform : public fake::FakePlatform {
 public:
  platform::VirtualMemory& virtualMemory() override { return watchedVm; }
  platform::Tray& tray() override { return watchedTray; }
  WatchedVirtualMemory watchedVm{vm};
  WatchedTray watchedTray{trayArea};
};

class ProgramFixture : public ::testing::Test {
 protected:
  ProgramFixture() { fake.memoryInfo.set(512 * kMiB, 183 * kMiB); }

  TForm1& start() {
    application = std::make_unique<toolkit::Application>(fake);
    application->setShowMainForm(false);
    application->setHintHidePause(10000);
    application->setTitle("Tavorix");
    form = &application->createForm<TForm1>();
    return *form;
  }

  fake::FakeControl& control(const char* name) {
    form->handle();  // the native controls exist once the window does
    return fake.windows.control(name);
  }

  WatchedPlatform fake;
  std::unique_ptr<toolkit::Application> application;
  TForm1* form = nullptr;
};
