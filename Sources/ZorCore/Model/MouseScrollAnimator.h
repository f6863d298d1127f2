#pragma once

#include <cstdint>

namespace zor {

// Spreads the pixels of each wheel step over frames with an exponential release of time constant `tau`.
// Plain value; constant-time arithmetic only, as it runs on the event-tap thread and a 120 Hz timer.
struct MouseScrollAnimator {
  struct Axes {
    double x = 0;
    double y = 0;
    bool operator==(const Axes&) const = default;
  };
  struct Pixels {
    std::int32_t dx = 0;
    std::int32_t dy = 0;
    bool operator==(const Pixels&) const = default;
  };

  double tau;
  Axes pending;  // received, not yet released
  Axes carry;    // fractions released, not yet posted

  explicit MouseScrollAnimator(double tau) : tau(tau) {}

  void add(double dx, double dy);
  Pixels step(double dt, bool immediate);
  bool isIdle() const { return pending.x == 0 && pending.y == 0; }
};

}  // namespace zor
