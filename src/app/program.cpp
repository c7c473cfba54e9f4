// The program entry's steps, in order.
#include "app/program.h"

#include <cstdint>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>

#include "app/command_line.h"
#include "app/command_runs.h"
#include "cpu/cpu_sampler.h"
#include "settings/settings_keys.h"
#include "toolkit/application.h"
#include "ui/main_form.h"

namespace tavorix {

namespace {

// Ends the listening for hand-overs with the run: the handler refers to the form, which ends
// with it, and a later start must not hand over to a copy that will never show itself, but wait
// for the lock this copy is about to free.
class HandOverListening {
 public:
  explicit HandOverListening(platform::SessionLock* lock) : lock_(lock) {}
  ~HandOverListening() {
    if (lock_ != nullptr) lock_->stopListening();
  }
  HandOverListening(const HandOverListening&) = delete;
  HandOverListening& operator=(const HandOverListening&) = delete;

 private:
  platform::SessionLock* lock_;
};

}  // namespace

void reportFatal(platform::Platform& platform, const std::string& text) noexcept {
  try {
    platform.system().writeDiagnostic("tavorix: " + text);
    platform.windowing().messageBox(text, "Tavorix", platform::MessageIcon::Stop);
  } catch (...) {
    // Nowhere left to tell.
  }
}

int runProgram(platform::Platform& platform, platform::SessionLock* lock) {
  try {
    InitCpuSampler();
  } catch (const std::exception& error) {
    // Nothing exists yet to show it the usual way: report it and end before any window.
    platform.windowing().messageBox(toolkit::errorBoxText(error), "Tavorix",
                                    platform::MessageIcon::Stop);
    return 1;
  }
  int status = 0;
  try {
    toolkit::Application application(platform);
    const HandOverListening listening(lock);
    application.setShowMainForm(false);
    application.setHintHidePause(10000);
    application.setTitle("Tavorix");
    try {
      TForm1& form = application.createForm<TForm1>();
      if (lock != nullptr) {
        // Shown, and the program still runs: it is the session's copy all the same.
        application.guard([&] {
          lock->listenForHandOver(
              [&application, &form] { application.guard([&form] { form.showForHandOver(); }); });
        });
      }
    } catch (...) {
      // A form that cannot be built (no timer left, for one) is shown as any error; with no
      // main form there is nothing to run.
      application.showCurrentException(&toolkit::Application::showException);
      status = 1;
    }
    if (status == 0) application.run();
  } catch (const std::exception& error) {
    // The loop itself failed: the program cannot go on.
    reportFatal(platform, toolkit::errorBoxText(error));
    status = 1;
  } catch (...) {
    // Of no known kind: the entry's last catch tells of it, after the sampler's shut-down.
    DoneCpuSampler();
    throw;
  }
  DoneCpuSampler();
  return status;
}

int runEntry(const std::function<std::unique_ptr<platform::Platform>()>& createPlatform,
             platform::SessionLock* lock) noexcept {
  std::unique_ptr<platform::Platform> created;
  try {
    created = createPlatform();
  } catch (const std::invalid_argument& error) {
    std::fprintf(stderr, "tavorix: %s; see --help\n", error.what());
    return kExitUsage;
  } catch (const std::exception& error) {
    // No window can be shown without the platform: the error output is all there is.
    std::fprintf(stderr, "tavorix: %s\n", error.what());
    return 1;
  } catch (...) {
    std::fprintf(stderr, "tavorix: the platform cannot be set up\n");
    return 1;
  }
  platform::install(created.get());
  int status = 1;
  try {
    status = runProgram(*created, lock);
  } catch (...) {
    // The program's own steps tell of their errors; this is the last stop for any other.
    reportFatal(*created, "the program ended on an unexpected error");
    status = 1;
  }
  platform::install(nullptr);
  return status;
}

namespace {

int runWindowless(platform::Launcher& launcher, const CommandLine& line) {
  platform::Console& console = launcher.console();
  std::unique_ptr<platform::Platform> created;
  try {
    created = launcher.createWindowlessPlatform();
  } catch (const std::exception& error) {
    console.writeError(std::string("tavorix: ") + error.what());
    return kExitFailure;
  }
  platform::install(created.get());
  const int status = line.mode == RunMode::Optimize ? runOptimize(*created, console, line.amountMB)
                                                    : runStatus(*created, console);
  platform::install(nullptr);
  return status;
}

// The session's one copy runs the program; any later start hands over to it and ends. A copy
// that holds the lock and takes no hand-over may be on its way out (Exit picked, or the session
// ending it): the lock is asked for again, and the hand-over tried again, until one of them is
// had or the patience runs out.
int runSessionCopy(platform::Launcher& launcher, const CommandLine& line) {
  platform::Console& console = launcher.console();
  try {
    const std::uint64_t start = console.steadyMicroseconds();
    std::unique_ptr<platform::SessionLock> lock;
    while ((lock = launcher.lockSession()) == nullptr) {
      try {
        launcher.handOver();
        return kExitSuccess;
      } catch (const std::runtime_error&) {
        if (console.steadyMicroseconds() - start >= std::uint64_t{kLockPatienceMs} * 1000) throw;
      }
      console.pause(kLockRetryPauseMs);
    }
    return runEntry(
        [&] {
          return launcher.createPlatform({kRunKey, kAutoLaunchValue}, line.toolkitArguments);
        },
        lock.get());
  } catch (const std::exception& error) {
    console.writeError(std::string("tavorix: ") + error.what());
    return kExitFailure;
  }
}

}  // namespace

int runMain(platform::Launcher& launcher, const std::vector<std::string>& arguments) noexcept {
  platform::Console& console = launcher.console();
  try {
    const CommandLine line = parseCommandLine(arguments, launcher.toolkitOptions());
    switch (line.mode) {
      case RunMode::Help:
        for (const std::string& text : helpLines()) console.writeOut(text);
        return kExitSuccess;
      case RunMode::Version:
        console.writeOut(versionLine());
        return kExitSuccess;
      case RunMode::Optimize:
      case RunMode::Status:
        return runWindowless(launcher, line);
      case RunMode::Program:
        return runSessionCopy(launcher, line);
    }
  } catch (const UsageError& error) {
    console.writeError(std::string("tavorix: ") + error.what());
    return kExitUsage;
  } catch (...) {
    console.writeError("tavorix: the program ended on an unexpected error");
  }
  return kExitFailure;
}

}  // namespace tavorix
