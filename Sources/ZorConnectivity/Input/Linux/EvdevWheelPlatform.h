#pragma once

// The wheels of mice on Linux: every mouse with a wheel (an evdev device with relative wheel axes
// and no absolute ones, so no touchpad or tablet) is grabbed, so that the desktop no longer sees it,
// and mirrored through one uinput device of our own ("Zorvane wheel mouse", with the buttons and
// axes of the grabbed mice and high-resolution wheels). A reader thread takes each grabbed mouse's
// events frame by frame: frames without wheel movement go to our device unchanged, the wheel part of
// the others as the handler decides (unchanged, negated or dropped). Our own wheel events go out as
// high-resolution wheel events, 120 units to a notch of 40 pixels, with the whole notches as plain
// wheel events beside them. Our device, and any of its name, is never grabbed.
//
// start() refuses (the status "needs Accessibility") when wheel mice exist but none of their event
// nodes can be opened, or when /dev/uinput cannot be. Mice plugged in while the tap runs are taken
// as udev announces them.

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string_view>

#include "ZorConnectivity/Input/Linux/UinputDevice.h"
#include "ZorConnectivity/Input/WheelPlatform.h"

namespace zor::linuxinput {

class EvdevWheelPlatform final : public WheelPlatform {
 public:
  static constexpr const char* deviceName = "Zorvane wheel mouse";
  // 120 high-resolution units are a notch, which is 40 pixels.
  static constexpr int unitsPerPixel = 3;

  using SinkFactory = std::function<std::unique_ptr<UinputSink>(const DeviceCapabilities&)>;
  using NaturalReader = std::function<bool()>;

  // The sink of our device, by default at /dev/uinput; the desktop's direction, by default its
  // GSettings.
  explicit EvdevWheelPlatform(SinkFactory sinks = {}, NaturalReader natural = {});

  std::unique_ptr<WheelTap> start(Handler handler) override;
  bool systemNatural() override { return natural_(); }

  // A sysfs capability mask ("1f0000 0 0 0 0": words of the machine's long, the highest first) as
  // the set of its bits.
  static std::set<std::uint16_t> capabilityBits(std::string_view mask);

 private:
  SinkFactory sinks_;
  NaturalReader natural_;
};

}  // namespace zor::linuxinput
