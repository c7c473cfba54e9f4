// The program entry's steps, in order.
#include "app/program.h"

#include <cstdio>
#include <exception>
#include <string>

#include "cpu/cpu_sampler.h"
#include "toolkit/application.h"
#include "ui/main_form.h"

namespace tavorix {

void reportFatal(platform::Platform& platform, const std::string& text) noexcept {
  try {
    platform.system().writeDiagnostic("tavorix: " + text);
    platform.windowing().messageBox(text, "Tavorix", platform::MessageIcon::Stop);
  } catch (...) {
    // Nowhere left to tell.
  }
}

int runProgram(platform::Platform& platform) {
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
    application.setShowMainForm(false);
    application.setHintHidePause(10000);
    application.setTitle("Tavorix");
    try {
      application.createForm<TForm1>();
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

int runEntry(const std::function<std::unique_ptr<platform::Platform>()>& createPlatform) noexcept {
  std::unique_ptr<platform::Platform> created;
  try {
    created = createPlatform();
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
    status = runProgram(*created);
  } catch (...) {
    // The program's own steps tell of their errors; this is the last stop for any other.
    reportFatal(*created, "the program ended on an unexpected error");
    status = 1;
  }
  platform::install(nullptr);
  return status;
}

}  // namespace tavorix
