/*
 * Writes clicks and key codes as evdev events to one virtual device, opened in the constructor and
 * kept for the poster's life. Evdev numbers mouse buttons in the same code space as keys, so
 * postButton only translates the click and shares postKey's path. When the device could not be
 * opened, posting does nothing.
 */
#include "ZorConnectivity/Input/Linux/UinputEventPoster.h"

#include <linux/input-event-codes.h>

#include <utility>

namespace zor::linuxinput {

UinputEventPoster::UinputEventPoster(SinkFactory sinks) {
  if (!sinks)
    sinks = [](const DeviceCapabilities& capabilities) -> std::unique_ptr<UinputSink> {
      return UinputDevice::create(QStringLiteral("/dev/uinput"), QString::fromLatin1(deviceName),
                                  capabilities);
    };
  sink_ = sinks(capabilities());
}

DeviceCapabilities UinputEventPoster::capabilities() {
  DeviceCapabilities capabilities;
  // The kernel drops events whose code the device did not declare, so a code outside these two
  // inclusive ranges has no effect.
  for (std::uint16_t key = KEY_ESC; key <= KEY_MICMUTE; ++key) capabilities.keys.insert(key);
  for (std::uint16_t button = BTN_LEFT; button <= BTN_EXTRA; ++button) capabilities.keys.insert(button);
  return capabilities;
}

std::uint16_t UinputEventPoster::buttonCode(MouseClick click) {
  switch (click) {
    case MouseClick::left:
      return BTN_LEFT;
    case MouseClick::right:
      return BTN_RIGHT;
    case MouseClick::middle:
      return BTN_MIDDLE;
    case MouseClick::back:
      return BTN_SIDE;
    case MouseClick::forward:
      return BTN_EXTRA;
  }
  return BTN_LEFT;
}

void UinputEventPoster::postButton(MouseClick click, bool down) {
  postKey(buttonCode(click), down);
}

void UinputEventPoster::postKey(std::uint16_t evdevCode, bool down) {
  if (!sink_) return;
  // SYN_REPORT ends the packet: readers act on the key change only once it arrives.
  sink_->write(encodeEvents({{EV_KEY, evdevCode, down ? 1 : 0}, {EV_SYN, SYN_REPORT, 0}}));
}

}  // namespace zor::linuxinput
