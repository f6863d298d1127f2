#pragma once

#include <cstdint>

#include "ZorCore/Model/MouseScrollSettings.h"

namespace zor {

// The arithmetic of wheel events: how far a step goes and whether its direction is turned round.
struct MouseScrollMath {
  MouseScrollMath() = delete;

  static constexpr double pixelsPerLine = 40.0;

  // The fixed-point delta carries fractions; the integral one serves when it is 0.
  static double pixels(double fixedLines, std::int64_t lines);
  static bool flips(MouseScrollDirection direction, bool systemNatural);
};

}  // namespace zor
