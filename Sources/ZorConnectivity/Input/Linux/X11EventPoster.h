#pragma once

// Synthetic input on an X server through XTEST, on a connection of our own. Keys go by their evdev
// code (X keycode = evdev code + 8, as every X server with evdev keycodes numbers them); buttons as X
// buttons 1 (left), 3 (right), 2 (middle), 8 (back) and 9 (forward), at the pointer's position.
// Without an X server, or one without XTEST, isAllowed() is false. Main thread only.

#include <QString>
#include <memory>

#include "ZorConnectivity/Input/EventPoster.h"

namespace zor::linuxinput {

class XcbDisplay;

class X11EventPoster final : public EventPoster {
 public:
  explicit X11EventPoster(const QString& displayName);
  ~X11EventPoster() override;

  bool isAllowed() const override;
  // An X server lets every client post; there is nothing to ask.
  void requestAccess() override {}
  void postButton(MouseClick click, bool down) override;
  void postKey(std::uint16_t evdevCode, bool down) override;

  static std::uint8_t xButton(MouseClick click);

 private:
  std::unique_ptr<XcbDisplay> display_;
  bool hasXTest_ = false;
};

}  // namespace zor::linuxinput
