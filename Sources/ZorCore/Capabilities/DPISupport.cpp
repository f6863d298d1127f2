/*
 * Answers which sensitivities a sensor accepts, for an explicit list or a stepped range. Each
 * method tries the list first and otherwise takes the range. Range arithmetic is widened to 128
 * bits, so extreme limits do not overflow.
 */
#include "ZorCore/Capabilities/DPISupport.h"

#include <algorithm>
#include <cmath>

namespace zor {

namespace {
// Differences of two 64-bit values need 65 bits.
using Wide = __int128;
Wide distance(std::int64_t a, std::int64_t b) {
  return a < b ? Wide{b} - a : Wide{a} - b;
}
}  // namespace

bool DPISupport::contains(std::int64_t value) const {
  if (const auto* l = as<List>()) {
    return std::find(l->values.begin(), l->values.end(), value) != l->values.end();
  }
  const auto& r = std::get<Range>(case_);
  // The step test comes first and short-circuits, so the remainder is never taken by zero. With
  // 100 to 1000 in steps of 50, 250 passes (150 % 50 is 0) and 270 does not.
  return r.step > 0 && r.min <= value && value <= r.max && (Wide{value} - r.min) % r.step == 0;
}

std::optional<ClosedRange<std::int64_t>> DPISupport::bounds() const {
  if (const auto* l = as<List>()) {
    if (l->values.empty()) return std::nullopt;
    const auto [lo, hi] = std::minmax_element(l->values.begin(), l->values.end());
    return ClosedRange<std::int64_t>{*lo, *hi};
  }
  const auto& r = std::get<Range>(case_);
  return ClosedRange<std::int64_t>{r.min, r.max};
}

std::optional<std::int64_t> DPISupport::nearest(std::int64_t value) const {
  if (const auto* l = as<List>()) {
    if (l->values.empty()) return std::nullopt;
    // The first of equally near values wins.
    std::int64_t best = l->values.front();
    for (std::int64_t v : l->values) {
      if (distance(v, value) < distance(best, value)) best = v;
    }
    return best;
  }
  const auto& r = std::get<Range>(case_);
  if (r.step <= 0 || r.max < r.min) return std::nullopt;
  // Clamping first keeps the offset from being negative; std::clamp needs min <= max, which the
  // check above ensures.
  const Wide offset = Wide{std::clamp(value, r.min, r.max)} - r.min;
  const auto k = static_cast<Wide>(std::round(static_cast<double>(offset) / static_cast<double>(r.step)));
  // Rounding up past max would give a value the sensor refuses: take the last accepted one.
  const Wide lastK = (Wide{r.max} - r.min) / r.step;
  // With 100 to 1050 in steps of 100, a value of 1050 has offset 950 and rounds to k = 10, but
  // lastK is 9, so the result is 1000.
  return static_cast<std::int64_t>(r.min + std::min(k, lastK) * r.step);
}

}  // namespace zor
