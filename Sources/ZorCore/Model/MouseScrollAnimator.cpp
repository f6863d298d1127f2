#include "ZorCore/Model/MouseScrollAnimator.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zor {

namespace {

// A reversal of the wheel cancels what was still to come in the old direction.
void addToAxis(double d, double& pending, double& carry) {
  if (d != 0 && pending != 0 && ((d > 0) != (pending > 0))) {
    pending = 0;
    carry = 0;
  }
  pending += d;
}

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
  if (!(std::abs(s) >= least)) s = p < 0 ? -least : least;
  pending = p - s;
  const double v = s + carry;
  double whole;
  if (pending != 0) {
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

}  // namespace zor
