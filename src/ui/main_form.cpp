// The main form's construction: its components, the stored layout and the handlers' bindings.
#include "ui/main_form.h"

// Members are built in the order the class declares them, whatever the order of this list. Panel1
// and Panel2 have to come ahead of the controls that take their address as parent; destruction
// runs backwards, so those controls go before their panel.
TForm1::TForm1(toolkit::Application& application)
    : Form(application, "Form1"),
      EMail(*this, nullptr, "EMail"),
      LabelURL1(*this, nullptr, "LabelURL1"),
      Label1(*this, nullptr, "Label1"),
      Panel1(*this, nullptr, "Panel1"),
      Label3(*this, &Panel1, "Label3"),
      Label4(*this, &Panel1, "Label4"),
      Label5(*this, &Panel1, "Label5"),
      Label2(*this, &Panel1, "Label2"),
      Auto(*this, &Panel1, "Auto"),
      ALevel(*this, &Panel1, "ALevel"),
      RAM3(*this, &Panel1, "RAM3"),
      RAM4(*this, &Panel1, "RAM4"),
      Optimiser(*this, &Panel1, "Optimiser"),
      RAM1(*this, &Panel1, "RAM1"),
      RAM2(*this, &Panel1, "RAM2"),
      Interval(*this, &Panel1, "Interval"),
      Cacher(*this, &Panel1, "Cacher"),
      Panel2(*this, nullptr, "Panel2"),
      Label6(*this, &Panel2, "Label6"),
      Label7(*this, &Panel2, "Label7"),
      CPUAuto(*this, &Panel2, "CPUAuto"),
      CPU(*this, &Panel2, "CPU"),
      CPUShow(*this, &Panel2, "CPUShow"),
      Timer1("Timer1"),
      Timer2("Timer2"),
      Timer3("Timer3"),
      Menu("Menu"),
      Agrandir("Agrandir", "&Maximize"),
      Disable("Disable", "&Enabled"),
      RestartWindows1("RestartWindows1", "&Restart Windows"),
      N1("N1", "-"),
      Optimise("Optimise", "&Optimize"),
      Regularly("Regularly", "Optimize regularly"),
      AtAlarmLevel("AtAlarmLevel", "Optimize at alarm level"),
      Sep("Sep", "-"),
      Quit("Quit", "E&xit"),
      ImageList1("ImageList1"),
      MainMenu1("MainMenu1"),
      Plus1("Plus1", "&Plus"),
      Autorun1("Autorun1", "&AutoLaunch"),
      RW("RW", "&Restart Windows"),
      Disable2("Disable2", "&Disable"),
      Exit1("Exit1", "&Exit"),
      passHeap_(application.platform().virtualMemory()) {
  // Opens the silent phase that endLoading closes. loadLayout ticks Auto, ALevel and CPUShow and
  // sets Interval, all four already bound by then; without this bracket their handlers could run
  // on a half-applied layout, before FormCreate.
  beginLoading();
  // Bound first, as the stored layout binds them while it loads: loading must run none of them.
  bindEvents();
  loadLayout();
  endLoading();
  // Comes last because it runs FormCreate through the onCreate bound above, and that handler has
  // to find the layout complete.
  created();
}

TForm1::~TForm1() = default;

void TForm1::bindEvents() {
  onCreate = [this](Component& sender) { FormCreate(sender); };
  onClose = [this](Component& sender, CloseAction& action) { FormClose(sender, action); };
  onScaleChanged = [this](Component&) { redrawTrayPictures(); };
  Optimiser.onClick = [this](Component& sender) { OptimiserClick(sender); };
  Cacher.onClick = [this](Component& sender) { CacherClick(sender); };
  Auto.onClick = [this](Component& sender) { AutoClick(sender); };
  ALevel.onClick = [this](Component& sender) { ALevelClick(sender); };
  Interval.onChange = [this](Component& sender) { IntervalChange(sender); };
  CPUShow.onClick = [this](Component& sender) { CPUShowClick(sender); };
  Regularly.onClick = [this](Component& sender) { RegularlyClick(sender); };
  AtAlarmLevel.onClick = [this](Component& sender) { AtAlarmLevelClick(sender); };
  Timer1.setOnTimer([this](Component& sender) { Timer1Timer(sender); });
  Timer2.setOnTimer([this](Component& sender) { Timer2Timer(sender); });
  Timer3.setOnTimer([this](Component& sender) { Timer3Timer(sender); });
  Disable.onClick = [this](Component& sender) { DisableClick(sender); };
  Disable2.onClick = [this](Component& sender) { Disable2Click(sender); };
  Autorun1.onClick = [this](Component& sender) { Autorun1Click(sender); };
  Agrandir.onClick = [this](Component& sender) { AgrandirClick(sender); };
  Optimise.onClick = [this](Component& sender) { OptimiseClick(sender); };
  RestartWindows1.onClick = [this](Component& sender) { RestartWindows1Click(sender); };
  RW.onClick = [this](Component& sender) { RWClick(sender); };
  Quit.onClick = [this](Component& sender) { QuitClick(sender); };
  Exit1.onClick = [this](Component& sender) { Exit1Click(sender); };
}

// Shares putAway with DisableClick, so the button too minimises the window instead of hiding it
// while trayMissing_ is set.
void TForm1::CacherClick(Component&) {
  putAway();
}
