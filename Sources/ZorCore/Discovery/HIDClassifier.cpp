/*
 * Maps HID usages to one device class through a chain of tests in which the first match wins; no
 * usages, or none that is recognised, give other.
 */
#include "ZorCore/Discovery/HIDClassifier.h"

#include <algorithm>

namespace zor::HIDClassifier {

DeviceClass deviceClass(const std::vector<HIDUsage>& usages) {
  const auto has = [&usages](std::uint16_t page, std::uint16_t a, std::uint16_t b) {
    return std::any_of(usages.begin(), usages.end(),
                       [&](const HIDUsage& u) { return u.page == page && (u.usage == a || u.usage == b); });
  };
  const bool keyboard = has(0x01, 0x06, 0x06);
  const bool mouse = has(0x01, 0x02, 0x02);
  const bool gamepad = has(0x01, 0x04, 0x05);
  const bool digitizer = has(0x0D, 0x01, 0x02);
  // A keyboard with a pointing device (a combo receiver) is neither.
  if (keyboard && mouse) return DeviceClass::other;
  if (keyboard) return DeviceClass::keyboard;
  // Must precede the plain mouse test: page 0x01 usage 0x02 together with page 0x0D usage 0x02
  // gives tablet, not mouse.
  if (mouse && digitizer) return DeviceClass::tablet;
  if (mouse) return DeviceClass::mouse;
  if (gamepad) return DeviceClass::gamepad;
  if (digitizer) return DeviceClass::tablet;
  return DeviceClass::other;
}

}  // namespace zor::HIDClassifier
