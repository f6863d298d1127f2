#pragma once

// The system's mouse wheels as the mouse scroll controller takes them over: a tap that sees every
// wheel event of the mice before the desktop does and lets each pass, pass turned round, or
// swallows it, and that posts wheel events of its own, which it never sees again. Trackpads and
// other continuously scrolling devices are left alone. The Linux platform is
// linuxinput::EvdevWheelPlatform (grabbed evdev mice mirrored through a uinput device); tests use
// test::FakeWheelPlatform.

#include <QObject>
#include <cstdint>
#include <functional>
#include <memory>

namespace zor {

// One wheel event of a mouse: whole notches and notches with fractions (a high-resolution wheel
// turned part of a notch), per axis; a positive vertical value scrolls up, a positive horizontal
// value to the right.
struct WheelEvent {
  std::int64_t verticalLines = 0;
  std::int64_t horizontalLines = 0;
  double verticalFixed = 0;
  double horizontalFixed = 0;
  // Sent by a device that scrolls continuously (a trackpad).
  bool continuous = false;
  // Shift, Control, Alt or Super was held.
  bool modified = false;
  bool operator==(const WheelEvent&) const = default;
};

enum class WheelDecision { pass, negate, swallow };

// A running tap; destroying it ends the interception and removes what it posts through.
class WheelTap {
 public:
  virtual ~WheelTap() = default;
  // An object of the thread on which the tap calls its handler; post() is called there too.
  virtual QObject* context() const = 0;
  // One wheel event of our own, in pixels (40 to a notch).
  virtual void post(std::int32_t dx, std::int32_t dy) = 0;
};

class WheelPlatform {
 public:
  using Handler = std::function<WheelDecision(const WheelEvent&, WheelTap&)>;

  virtual ~WheelPlatform() = default;

  // Starts a tap that calls handler, on the tap's own thread, for every wheel event of a mouse.
  // None when the system does not let this process take the wheels over.
  virtual std::unique_ptr<WheelTap> start(Handler handler) = 0;
  // Whether the desktop scrolls mice naturally (content follows the fingers); false when it does not
  // say. Safe to call from any thread.
  virtual bool systemNatural() = 0;
};

}  // namespace zor
