// A started program on the fake backend: the application set up as the program entry does and
// the main form created, with a machine of 512 MB of which 183 MB are free.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cpu/cpu_sampler.h"
#include "perf_block_maker.h"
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
  bool checksWrites() const override { return inner_.checksWrites(); }
  void checkWrite(const void* at, std::size_t bytes) override { inner_.checkWrite(at, bytes); }

  std::function<void()> onCommit;

 private:
  fake::FakeVirtualMemory& inner_;
};

// The fake memory status with a look at the form when it is read.
class WatchedMemoryInfo : public platform::MemoryInfo {
 public:
  explicit WatchedMemoryInfo(fake::FakeMemoryInfo& inner) : inner_(inner) {}
  platform::MemoryStatus memoryStatus() override {
    if (onRead) onRead();
    return inner_.memoryStatus();
  }

  std::function<void()> onRead;

 private:
  fake::FakeMemoryInfo& inner_;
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
  platform::MemoryInfo& memory() override { return watchedMemory; }
  WatchedVirtualMemory watchedVm{vm};
  WatchedMemoryInfo watchedMemory{memoryInfo};
  WatchedTray watchedTray{trayArea};
};

// One processor whose load the test sets; its time stamps follow the virtual clock, so that each
// sample reports the load of the time since the one before.
class ScriptedProcessor {
 public:
  explicit ScriptedProcessor(fake::FakePlatform& fake) : fake_(fake) {}

  std::vector<std::uint8_t> block() {
    accrue();
    return PerfBlockMaker::make({processorObject({idle_})},
                                kBaseTime + static_cast<std::int64_t>(lastMs_) * kTicksPerMs);
  }

  // From now on; the time before keeps the load it had.
  void setLoad(double percent) {
    accrue();
    loadPercent_ = percent;
  }

 private:
  void accrue() {
    const std::uint64_t now = fake_.eventLoop.now();
    idle_ += static_cast<std::int64_t>(static_cast<double>(now - lastMs_) * kTicksPerMs *
                                       (1.0 - loadPercent_ / 100.0));
    lastMs_ = now;
  }

  // 2026-03-01 12:00:00 UTC, far from the zero time stamp of no sample yet.
  static constexpr std::int64_t kBaseTime = 134'168'400'000'000'000;
  static constexpr double kTicksPerMs = 10'000;
  fake::FakePlatform& fake_;
  double loadPercent_ = 7;
  std::int64_t idle_ = 0;
  std::uint64_t lastMs_ = 0;
};

class ProgramFixture : public ::testing::Test {
 protected:
  ProgramFixture() {
    fake.memoryInfo.set(512 * kMiB, 183 * kMiB);
    fake.reg.performanceData = [this](const std::string&) { return processor.block(); };
  }
  ~ProgramFixture() override {
    application.reset();
    if (samplerStarted_) DoneCpuSampler();
  }

  // As the program entry does: the sampler first, then the application and the main form.
  TForm1& start() {
    InitCpuSampler();
    samplerStarted_ = true;
    application = std::make_unique<toolkit::Application>(fake);
    application->setShowMainForm(false);
    application->setHintHidePause(10000);
    application->setTitle("Tavorix");
    form = &application->createForm<TForm1>();
    return *form;
  }

  // Amounts that tell the passes apart by their size: RAM1 3 MB, RAM2 5 MB, RAM4 7 MB.
  TForm1& startWithAmounts() {
    TForm1& f = start();
    f.RAM1.setValue(3);
    f.RAM2.setValue(5);
    f.RAM4.setValue(7);
    return f;
  }

  fake::FakeControl& control(const char* name) {
    form->handle();  // the native controls exist once the window does
    return fake.windows.control(name);
  }

  WatchedPlatform fake;
  ScriptedProcessor processor{fake};
  std::unique_ptr<toolkit::Application> application;
  TForm1* form = nullptr;

 private:
  bool samplerStarted_ = false;
};
