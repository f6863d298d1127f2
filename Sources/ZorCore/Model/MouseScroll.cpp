/*
 * Holds the rules for mouse scroll settings and spreads wheel movement over timer ticks. `add`
 * puts distance into a pending amount for each axis; each `step` takes out a share of it and
 * returns whole pixels, keeping the fraction for the next tick. The two axes never affect each
 * other.
 */
#include "ZorCore/Model/MouseScroll.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ZorCore/Support/Coding.h"

namespace zor {

// NaN is caught first because it compares false with both bounds, so clamping could let it
// through.
MouseScrollSettings::MouseScrollSettings(bool isEnabled, bool smooth, double speed,
                                         MouseScrollDirection direction)
    : isEnabled(isEnabled),
      smooth(smooth),
      speed(std::isnan(speed) ? speedRange.lowerBound : speedRange.clamp(speed)),
      direction(direction) {}

// Assigns the fields after default construction, which bypasses the clamp. Decoding uses it, so a
// stored speed is kept exactly, even out of range.
MouseScrollSettings MouseScrollSettings::unclamped(bool isEnabled, bool smooth, double speed,
                                                   MouseScrollDirection direction) {
  MouseScrollSettings settings;
  settings.isEnabled = isEnabled;
  settings.smooth = smooth;
  settings.speed = speed;
  settings.direction = direction;
  return settings;
}

// A true result needs the speed to be exactly 1.0, unless scrolling changes are switched off.
bool MouseScrollSettings::changesNothing(bool systemNatural) const {
  if (!isEnabled) return true;
  return !smooth && speed == 1.0 && !MouseScrollMath::flips(direction, systemNatural);
}

// The fractional count is preferred, and whole lines serve only when it is zero.
double MouseScrollMath::pixels(double fixedLines, std::int64_t lines) {
  return fixedLines != 0 ? fixedLines * pixelsPerLine : static_cast<double>(lines) * pixelsPerLine;
}

bool MouseScrollMath::flips(MouseScrollDirection direction, bool systemNatural) {
  switch (direction) {
    case MouseScrollDirection::followSystem:
      return false;
    case MouseScrollDirection::natural:
      return !systemNatural;
    case MouseScrollDirection::traditional:
      return systemNatural;
  }
  return false;
}

namespace {

// A reversal of the wheel cancels what was still to come in the old direction.
void addToAxis(double d, double& pending, double& carry) {
  // With -30 pending, an added 10 leaves 10, not -20. The carry goes too, as it belongs to the old
  // direction.
  if (d != 0 && pending != 0 && ((d > 0) != (pending > 0))) {
    pending = 0;
    carry = 0;
  }
  pending += d;
}

// Converting an out-of-range double to an integer is undefined, hence the clamp before the cast.
std::int32_t saturated(double v) {
  if (std::isnan(v)) return 0;
  constexpr double lo = std::numeric_limits<std::int32_t>::min();
  constexpr double hi = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(std::clamp(v, lo, hi));
}

// Every tick moves at least 2 pixels, so the exponential tail ends; the last tick rounds what is left.
std::int32_t advanceAxis(double& pending, double& carry, double share) {
  if (pending == 0) return 0;
  if (!std::isfinite(pending)) {
    // Nothing sensible to post; dropping it keeps the tick timer from running for ever.
    pending = 0;
    carry = 0;
    return 0;
  }
  const double p = pending;
  double s = share * p;
  const double least = std::min(std::abs(p), 2.0);
  // With 10 pending and a share of 0.1, the raw step of 1 is raised to 2, leaving 8. With 1.5
  // pending the least is 1.5, which empties the axis exactly. The negated test also catches a NaN
  // share.
  if (!(std::abs(s) >= least)) s = p < 0 ? -least : least;
  pending = p - s;
  const double v = s + carry;
  double whole;
  if (pending != 0) {
    // A step of 3.7 posts 3 and carries 0.7; a next step of 2.5 then makes 3.2 and posts 3.
    whole = std::trunc(v);
    carry = v - whole;
  } else {
    whole = std::round(v);
    carry = 0;
  }
  return saturated(whole);
}

}  // namespace

void MouseScrollAnimator::add(double dx, double dy) {
  addToAxis(dy, pending.y, carry.y);
  addToAxis(dx, pending.x, carry.x);
}

MouseScrollAnimator::Pixels MouseScrollAnimator::step(double dt, bool immediate) {
  const double t = dt >= 0 ? dt : 0;  // also 0 for NaN
  // A time constant that is not positive means no smoothing.
  const double share = immediate || !(tau > 0) ? 1.0 : 1.0 - std::exp(-t / tau);
  Pixels out;
  out.dx = advanceAxis(pending.x, carry.x, share);
  out.dy = advanceAxis(pending.y, carry.y, share);
  return out;
}

QJsonValue JsonCoding<MouseScrollSettings>::encode(const MouseScrollSettings& v) {
  return JsonObjectWriter()
      .encode("isEnabled", v.isEnabled)
      .encode("smooth", v.smooth)
      .encode("speed", v.speed)
      .encode("direction", v.direction)
      .object();
}

MouseScrollSettings JsonCoding<MouseScrollSettings>::decode(const QJsonValue& json) {
  JsonObjectReader r(json);
  return MouseScrollSettings::unclamped(r.decode<bool>("isEnabled"), r.decode<bool>("smooth"),
                                        r.decode<double>("speed"),
                                        r.decode<MouseScrollDirection>("direction"));
}

}  // namespace zor
