// The program entry's steps, in order.
#include "app/program.h"

#include <exception>

#include "cpu/cpu_sampler.h"
#include "toolkit/application.h"
#include "ui/main_form.h"

namespace tavorix {

int runProgram(platform::Platform& platform) {
  try {
    InitCpuSampler();
  } catch (const std::exception& error) {
    // Nothing exists yet to show it the usual way: report it and end before any window.
    platform.windowing().messageBox(toolkit::errorBoxText(error), "Tavorix",
                                    platform::MessageIcon::Stop);
    return 1;
  }
  {
    toolkit::Application application(platform);
    application.setShowMainForm(false);
    application.setHintHidePause(10000);
    application.setTitle("Tavorix");
    application.createForm<TForm1>();
    application.run();
  }
  DoneCpuSampler();
  return 0;
}

}  // namespace tavorix
