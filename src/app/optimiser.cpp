// The optimisation pass: obtain the chosen amount as 65,536 blocks and return them at once.
#include "app/memory_pass.h"
#include "ui/main_form.h"

void TForm1::OptimiserClick(Component& Sender) {
  Optimiser.setEnabled(false);
  setCaption("Optimizing...");
  application().setTitle("Optimizing...");

  std::int32_t amount = RAM1.value();
  if (&Sender == &Timer1) amount = RAM2.value();
  if (&Sender == &Timer2) amount = RAM4.value();

  try {
    obtainAndReturnBlocks(passHeap_, amount);
  } catch (...) {
    // The blocks are back already; leave the window usable before the error is shown.
    Optimiser.setEnabled(true);
    setCaption(kMainFormCaption);
    throw;
  }

  Optimiser.setEnabled(true);
  setCaption(kMainFormCaption);
}
