// Fake launcher and session: the one-copy lock as a holder in memory, hand-overs queued for the
// test to deliver.
#include "platform/fake/launcher.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace fake {

namespace {

// A platform the test owns, handed to the program for one run.
class LentPlatform : public platform::Platform {
 public:
  LentPlatform(platform::Platform& lent, std::function<void()> whenGone)
      : lent_(lent), whenGone_(std::move(whenGone)) {}
  ~LentPlatform() override {
    if (whenGone_) whenGone_();
  }
  platform::EventLoop& loop() override { return lent_.loop(); }
  platform::Windowing& windowing() override { return lent_.windowing(); }
  platform::Tray& tray() override { return lent_.tray(); }
  platform::MemoryInfo& memory() override { return lent_.memory(); }
  platform::VirtualMemory& virtualMemory() override { return lent_.virtualMemory(); }
  platform::Registry& registry() override { return lent_.registry(); }
  platform::System& system() override { return lent_.system(); }
  platform::Shell& shell() override { return lent_.shell(); }

 private:
  platform::Platform& lent_;
  std::function<void()> whenGone_;
};

}  // namespace

bool FakeSession::listening() const {
  return holder_ != nullptr && holder_->handOver_;
}

void FakeSession::deliverHandOvers() {
  for (; pending_ > 0; --pending_) {
    if (!listening()) return;
    holder_->handOver_();
  }
}

void FakeSessionLock::listenForHandOver(std::function<void()> handOver) {
  if (handOver_) throw std::logic_error("fake session lock: listened to twice");
  handOver_ = std::move(handOver);
}

std::unique_ptr<platform::SessionLock> FakeLauncher::lockSession() {
  ++locksAsked;
  session_.lockFailure.check();
  if (session_.locked()) return nullptr;
  return std::make_unique<FakeSessionLock>(session_);
}

void FakeLauncher::handOver() {
  ++handOversTried;
  session_.handOverFailure.check();
  if (!session_.listening()) {
    throw std::runtime_error("no running copy answers");
  }
  ++session_.pending_;
}

std::unique_ptr<platform::Platform> FakeLauncher::createPlatform(
    const platform::AutoLaunchValue& autoLaunch, const std::vector<std::string>& arguments) {
  autoLaunchValue = autoLaunch;
  toolkitArguments = arguments;
  for (const std::string& argument : arguments) {
    if (std::find(acceptedToolkitArguments.begin(), acceptedToolkitArguments.end(), argument) ==
        acceptedToolkitArguments.end()) {
      throw std::invalid_argument("unknown argument " + argument);
    }
  }
  ++platformsMade;
  if (program == nullptr) return std::make_unique<FakePlatform>();
  return std::make_unique<LentPlatform>(*program, whenPlatformGoes);
}

std::unique_ptr<platform::Platform> FakeLauncher::createWindowlessPlatform() {
  windowlessFailure.check();
  ++platformsMade;
  if (windowless == nullptr) return std::make_unique<FakeWindowlessPlatform>();
  return std::make_unique<LentPlatform>(*windowless, nullptr);
}

}  // namespace fake
