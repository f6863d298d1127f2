#pragma once

// Synthetic input without an X server (a Wayland session): one uinput device of our own, a keyboard
// with the mouse buttons, made when the poster is made so that the desktop has taken it up before
// the first action. Posting is allowed while the device exists; there is no prompt to ask for it:
// who may open /dev/uinput is the system's setting (a udev rule or a group).

#include <functional>
#include <memory>

#include "ZorConnectivity/Input/EventPoster.h"
#include "ZorConnectivity/Input/Linux/UinputDevice.h"

namespace zor::linuxinput {

class UinputEventPoster final : public EventPoster {
 public:
  static constexpr const char* deviceName = "Zorvane keys";
  using SinkFactory = std::function<std::unique_ptr<UinputSink>(const DeviceCapabilities&)>;

  // The device, by default at /dev/uinput.
  explicit UinputEventPoster(SinkFactory sinks = {});

  bool isAllowed() const override { return sink_ != nullptr; }
  void requestAccess() override {}
  void postButton(MouseClick click, bool down) override;
  void postKey(std::uint16_t evdevCode, bool down) override;

  // Every key of a keyboard, the media keys and the five mouse buttons.
  static DeviceCapabilities capabilities();
  static std::uint16_t buttonCode(MouseClick click);

 private:
  std::unique_ptr<UinputSink> sink_;
};

}  // namespace zor::linuxinput
