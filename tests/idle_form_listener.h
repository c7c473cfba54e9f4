// A form listener that lets the session end and takes no notice of the rest; a test derives from
// it to record only what it looks at.
#pragma once

#include <cstdint>

#include "platform/windowing.h"

class IdleFormListener : public platform::FormListener {
 public:
  void nativeCloseRequested() override {}
  bool nativeQueryEndSession() override { return true; }
  void nativeMoved(platform::Point) override {}
  void nativeTrayCallback(std::uint32_t) override {}
  void nativeTrayRecreated() override {}
};
