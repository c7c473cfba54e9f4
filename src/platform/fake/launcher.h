// Fake launcher: a console that records its lines and keeps virtual time, and one user session
// shared by every launcher made on it, so that a test can start a second copy beside the first.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/common/windowless.h"
#include "platform/fake/failure.h"
#include "platform/fake/fake_platform.h"
#include "platform/launcher.h"

namespace fake {

class FakeConsole : public platform::Console {
 public:
  void writeOut(const std::string& line) override { out.push_back(line); }
  void writeError(const std::string& line) override { errors.push_back(line); }
  std::uint64_t steadyMicroseconds() override { return nowMicroseconds; }
  void pause(unsigned milliseconds) override {
    pauses.push_back(milliseconds);
    nowMicroseconds += std::uint64_t{milliseconds} * 1000;
    if (onPause) onPause();
  }

  std::vector<std::string> out;
  std::vector<std::string> errors;
  std::vector<unsigned> pauses;
  std::uint64_t nowMicroseconds = 0;
  // Runs within each pause, as the machine goes on meanwhile.
  std::function<void()> onPause;
};

// The user's session: who holds the one-copy lock, and the hand-overs sent to it that its
// event loop has not delivered yet.
class FakeSession {
 public:
  bool locked() const { return holder_ != nullptr; }
  // The holder takes hand-overs.
  bool listening() const;
  // Runs the holder's hand-over handler once for each hand-over sent, as its event loop does.
  void deliverHandOvers();
  int pendingHandOvers() const { return pending_; }

  Failure lockFailure;
  Failure handOverFailure;

 private:
  friend class FakeLauncher;
  friend class FakeSessionLock;
  class FakeSessionLock* holder_ = nullptr;
  int pending_ = 0;
};

class FakeSessionLock : public platform::SessionLock {
 public:
  explicit FakeSessionLock(FakeSession& session) : session_(session) { session_.holder_ = this; }
  ~FakeSessionLock() override { session_.holder_ = nullptr; }
  void listenForHandOver(std::function<void()> handOver) override;
  void stopListening() noexcept override { handOver_ = nullptr; }

 private:
  friend class FakeSession;
  friend class FakeLauncher;
  FakeSession& session_;
  std::function<void()> handOver_;
};

class FakeLauncher : public platform::Launcher {
 public:
  explicit FakeLauncher(FakeSession& session) : session_(session) {}

  platform::Console& console() override { return consoleLines; }
  std::vector<std::string> toolkitOptions() override { return twoDashToolkitOptions; }
  std::unique_ptr<platform::SessionLock> lockSession() override;
  // Throws when no copy holds the lock or the holder does not listen, as a real one that
  // finds nobody to answer does.
  void handOver() override;
  // Lends `program`, which the test keeps (a FakePlatform made at once when the test set none);
  // an argument not in acceptedToolkitArguments is refused.
  std::unique_ptr<platform::Platform> createPlatform(
      const platform::AutoLaunchValue& autoLaunch,
      const std::vector<std::string>& toolkitArguments) override;
  // Lends `windowless` (a FakeWindowlessPlatform made at once when the test set none).
  std::unique_ptr<platform::Platform> createWindowlessPlatform() override;

  FakeConsole consoleLines;
  platform::Platform* program = nullptr;
  platform::Platform* windowless = nullptr;
  std::vector<std::string> acceptedToolkitArguments;
  // None, as on Windows, unless the test names some.
  std::vector<std::string> twoDashToolkitOptions;
  // As the last createPlatform got them.
  std::vector<std::string> toolkitArguments;
  platform::AutoLaunchValue autoLaunchValue;
  int platformsMade = 0;
  // Runs as the platform lending `program` goes: the program's loop and form are over, and the
  // session's lock is still held.
  std::function<void()> whenPlatformGoes;
  int locksAsked = 0;
  int handOversTried = 0;
  Failure windowlessFailure;

 private:
  FakeSession& session_;
};

// The fake platform whose windows, tray and event loop refuse every call, as a real windowless
// platform's do; its registry, memory and system are the fake's own.
class FakeWindowlessPlatform : public FakePlatform {
 public:
  platform::EventLoop& loop() override { return refusing_.loop; }
  platform::Windowing& windowing() override { return refusing_.windowing; }
  platform::Tray& tray() override { return refusing_.tray; }
  platform::Shell& shell() override { return refusing_.shell; }

 private:
  platform::common::WindowlessServices refusing_;
};

}  // namespace fake
