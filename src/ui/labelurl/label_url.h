// A label that opens a link through the system's shell when it is clicked, and colours its caption
// while the pointer rests on it (ColorURL) and while it is pressed (ColorClick). It knows nothing
// of the rest of the program: its behaviour is its own reaction to the toolkit's pointer
// notifications. Every label of the process shares one HoverTimer, which brings the resting colour
// back once the pointer has left, and one LinkPressed flag.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/types.h"
#include "toolkit/label.h"
#include "toolkit/timer.h"

// The kind of link, which chooses the scheme put in front of it.
enum class TURLType : std::uint8_t {
  utHttp,
  utFile,
  utFTP,
  utMailTo,
  utNone,
  utHttps,
  utGopher,
  utNews,
  utNewsRc,
  utNntp,
  utTelNet,
  utViewSource,
  utWais,
  None,
};

// How the window of the program that opens the link is shown.
enum class TShowCommand : std::uint8_t {
  scShowDefault,
  scHide,
  scMaximize,
  scMinimize,
  scRestore,
  scShow,
  scShowMaximized,
  scShowMinimized,
  scShowMinNoActive,
  scShowNa,
  scShowNoActivate,
  scShowNormal,
};

class TLabelURL : public toolkit::Label {
 public:
  TLabelURL(toolkit::Form& owner, toolkit::Control* parent, std::string name);
  // Unbinds and stops HoverTimer when it is bound to this label; the last label ends it.
  ~TLabelURL() override;

  // HoverTimer's interval in milliseconds, shared by every label: the value written last holds.
  // A negative value is stored as 0, which never ticks.
  std::int32_t Timer() const { return timer_; }
  void setTimer(std::int32_t milliseconds);

  // Writing a colour with the value it holds does nothing. A new DefautColor shows at once; the
  // other two show at their next use.
  platform::Color ColorURL() const { return colorURL_; }
  void setColorURL(platform::Color color);
  platform::Color ColorClick() const { return colorClick_; }
  void setColorClick(platform::Color color);
  platform::Color DefautColor() const { return defautColor_; }
  void setDefautColor(platform::Color color);

  TURLType URLType() const { return urlType_; }
  void setURLType(TURLType type) { urlType_ = type; }
  const std::string& URL() const { return url_; }
  void setURL(const std::string& url) { url_ = url; }
  TShowCommand ShowCommand() const { return showCommand_; }
  void setShowCommand(TShowCommand command) { showCommand_ = command; }

  // The hover and press colours show only while a window of the application is active.
  void ShowColorURL();
  void ShowColorClick();
  void ShowDefautColor();
  // HoverTimer's tick for the label it is bound to.
  void HoverTimerTick(toolkit::Component& sender);

  // The system's show value for a show command; 10 (show default) for any value above 11.
  static int ShowCommandValue(TShowCommand command);
  // What a click opens: the link, with its scheme put in front unless the link begins with it
  // (letters A to Z in either case); nothing for None and for values above 13.
  std::optional<std::string> target() const;

  // The state the labels share, as it stands.
  static bool LinkPressed();
  static toolkit::Timer* HoverTimer();

 protected:
  void mouseEntered() override;
  void mouseLeft() override;
  void mousePressed(platform::MouseButton button, platform::Point at) override;
  void mouseReleased(platform::MouseButton button, platform::Point at) override;
  void mouseMoved(platform::Point at) override;
  void clicked() override;

 private:
  // Whether this label is under the point, given in its own coordinates, with a window of ours
  // active.
  bool underPointWhileActive(platform::Point at);
  void restartHoverTimer();

  std::string url_;
  std::int32_t timer_ = 0;
  TURLType urlType_ = TURLType::utHttp;
  TShowCommand showCommand_ = TShowCommand::scShowDefault;
  platform::Color colorURL_ = 0;
  platform::Color defautColor_ = 0;
  platform::Color colorClick_ = 0;
};
