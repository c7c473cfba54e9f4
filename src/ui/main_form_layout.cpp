// The main form's stored layout: every component's place, size, texts and stored state. Applied
// silently while the form loads.
#include "ui/dial_icon.h"
#include "ui/main_form.h"
#include "ui/tray_images.h"

namespace {

using platform::Cursor;
using platform::Font;
using platform::Rect;

const Font kFormFont{"MS Sans Serif", -11, false, false, 0x000000};

Font bold() {
  Font font = kFormFont;
  font.bold = true;
  return font;
}

Font link() {
  Font font = kFormFont;
  font.underline = true;
  // Blue is the highest of the three bytes here. The pixel values in src/ui/tray_images.cpp have
  // red in that place (kRed is 0xFFFF0000), so constants cannot be carried over.
  font.color = 0xFF0000;  // blue
  return font;
}

Font coloured(platform::Color color) {
  Font font = kFormFont;
  font.color = color;
  return font;
}

constexpr platform::Color kPanelColor = 0xD4D4D4;

// Bounds are left, top, width and height, counted from the parent: Panel2 starts at 152, yet CPU,
// which sits on it, has top 50. The font is reset here, so a component with a font of its own must
// get it after this call, as EMail does with link().
void place(toolkit::Control& control, Rect bounds, int tabOrder = 0) {
  control.setBounds(bounds);
  control.setFont(kFormFont);
  control.setTabOrder(tabOrder);
}

// The limits go in ahead of the value, so that it is not set against the limits the field had
// before.
void spin(toolkit::SpinEdit& field, Rect bounds, int tabOrder, int minValue, int maxValue,
          int value, const char* hint) {
  place(field, bounds, tabOrder);
  field.setMinValue(minValue);
  field.setMaxValue(maxValue);
  field.setValue(value);
  field.setHint(hint, true);
}

void check(toolkit::CheckBox& box, Rect bounds, int tabOrder, const char* caption, const char* hint,
           bool showHint) {
  place(box, bounds, tabOrder);
  box.setCaption(caption);
  box.setHint(hint, showHint);
  box.setChecked(true);
}

void label(toolkit::Label& text, Rect bounds, const char* caption) {
  place(text, bounds);
  text.setCaption(caption);
}

}  // namespace

void TForm1::loadLayout() {
  setCaption(kMainFormCaption);
  setLeft(352);
  setTop(202);
  setClientSize(224, 273);
  setFont(kFormFont);
  setIcon(tavorix::dialIcon(32));
  setMenu(MainMenu1);

  label(EMail, {46, 256, 140, 13}, "tavorix@corvane.example");
  EMail.setHint("Send me E-Mail", true);
  EMail.setCursor(Cursor::HandPoint);
  EMail.setFont(link());
  EMail.setTimer(100);
  EMail.setURLType(TURLType::utMailTo);
  EMail.setURL("tavorix@corvane.example");
  EMail.setShowCommand(TShowCommand::scShowDefault);

  label(LabelURL1, {50, 240, 133, 13}, "http://www.corvane.example/");
  LabelURL1.setHint("Visit my website", true);
  LabelURL1.setCursor(Cursor::HandPoint);
  LabelURL1.setFont(link());
  LabelURL1.setTimer(100);
  LabelURL1.setURLType(TURLType::utHttp);
  LabelURL1.setURL("www.corvane.example/");
  LabelURL1.setShowCommand(TShowCommand::scShowDefault);

  label(Label1, {3, 256, 31, 13}, "Author");
  Label1.setHint("Tavorix is written by Corvane Software", true);
  Label1.setCursor(Cursor::Help);
  Label1.setFont(coloured(
      application().platform().windowing().systemColor(platform::SystemColor::InfoBackground)));

  place(Panel1, {3, 0, 218, 149}, 0);
  Panel1.setLowered(true);
  Panel1.setColor(kPanelColor);

  label(Label3, {192, 38, 15, 13}, "Mo");
  label(Label4, {92, 78, 118, 13}, "Mo   every                 sec");
  label(Label5, {92, 118, 116, 13}, "Mo if RAM<               Mo");
  // The three labels that fields sit in keep their size, so the gaps stay where the fields are.
  for (toolkit::Label* fixed : {&Label3, &Label4, &Label5}) fixed->setAutoSize(false);
  label(Label2, {5, 8, 128, 13}, "Free Physical Memory:");
  Label2.setHint("Tavorix / TotalRAM", true);
  Label2.setFont(bold());

  check(Auto, {8, 78, 41, 17}, 2, "&Free ", "Enable regular optimization", true);
  check(ALevel, {8, 118, 49, 15}, 5, "F&ree", "Enable optimization on alarm level", true);
  spin(RAM3, {150, 114, 40, 22}, 6, 0, 16, 1, "Memory alarm Level");
  spin(RAM4, {50, 114, 40, 22}, 7, 1, 16, 10, "Memory to optimize on alarm level");

  place(Optimiser, {76, 34, 65, 25}, 0);
  Optimiser.setCaption("&Optimize");
  Optimiser.setHint("Optimize the system memory", true);
  Optimiser.setCursor(Cursor::HandPoint);
  Optimiser.setFont(bold());
  Optimiser.setDefault(true);

  spin(RAM1, {150, 34, 40, 22}, 1, kOptimizeAmountMinMB, 16, kOptimizeAmountDefaultMB,
       "Memory to optimize by click on 'Optimize'");
  spin(RAM2, {50, 74, 40, 22}, 3, 1, 16, 10, "Memory to optimize regularly");
  spin(Interval, {150, 74, 40, 22}, 4, 0, 60, 5, "Interval between two optimizations");
  Interval.setMaxLength(2);

  place(Cacher, {8, 34, 57, 25}, 8);
  Cacher.setCaption("&Hide");
  Cacher.setHint("Send to TrayIcon", true);
  Cacher.setCursor(Cursor::HandPoint);

  place(Panel2, {3, 152, 218, 81}, 1);
  Panel2.setLowered(true);
  Panel2.setColor(kPanelColor);

  label(Label6, {8, 8, 68, 13}, "CPU usage:");
  Label6.setHint("Processor usage percentage", true);
  Label6.setFont(bold());
  label(Label7, {192, 56, 8, 13}, "%");
  check(CPUAuto, {20, 54, 129, 17}, 0, "Disable if &CPU usage >",
        "Disable regular optimization at CPU usage alarm level", true);
  spin(CPU, {150, 50, 41, 22}, 1, 0, 100, 40, "CPU usage alarm level");
  check(CPUShow, {8, 28, 113, 17}, 2, "&Show CPU usage", "", false);

  Timer1.setInterval(5000);
  Timer2.setInterval(1000);
  Timer3.setInterval(1000);

  for (toolkit::MenuItem* item : {&Agrandir, &Disable, &RestartWindows1, &N1, &Optimise, &Regularly,
                                  &AtAlarmLevel, &Sep, &Quit}) {
    Menu.add(*item);
  }
  Disable.setChecked(true);
  Optimise.setDefault(true);
  Optimise.setPicture(tavorix::dialIcon);
  Regularly.setChecked(true);
  AtAlarmLevel.setChecked(true);
  Quit.setPicture(tavorix::quitBitmap);

  drawTrayPictures();

  Plus1.add(Autorun1);
  Plus1.add(RW);
  for (toolkit::MenuItem* item : {&Plus1, &Disable2, &Exit1}) MainMenu1.add(*item);
}
